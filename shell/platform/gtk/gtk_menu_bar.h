#pragma once
// Draws a platform-neutral menu as a GtkMenuBar for one window. Labels
// keep their mnemonics ("&" becomes GTK's "_"); the primary modifier is
// Control here; macOS-only items are left out.

#include <gtk/gtk.h>

#include <string>

#include "shell/platform/menu_model.h"

namespace zarn::platform::gtk {

class GtkPlatform;
class GtkWindowImpl;

GtkWidget* build_menu_bar(const Menu& menu, GtkPlatform& platform, GtkWindowImpl& window, GtkAccelGroup* accels);

// "&Copy" -> "_Copy", "&&" -> "&", "_" -> "__".
std::string to_gtk_mnemonic(const std::string& label);

}  // namespace zarn::platform::gtk
