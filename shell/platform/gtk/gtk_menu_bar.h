#pragma once
// Draws a platform-neutral menu as a GtkMenuBar for one window. Labels
// keep their mnemonics ("&" becomes GTK's "_"); the primary modifier
// (Command) is Control here and Control becomes Super; macOS-only items are
// left out. Main-thread only.

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "shell/platform/menu_model.h"

namespace zarn::platform::gtk {

class GtkWindowImpl;

// The menu bar's items perform their actions on `window`, which owns it.
GtkWidget* build_menu_bar(const Menu& menu, GtkWindowImpl& window, GtkAccelGroup* accels);

struct GtkAccelerator {
    guint key = 0;
    GdkModifierType modifiers{};
    bool visible = true;  // shown beside the label
};

// The keys that activate `item` on this desktop, the shown one first.
std::vector<GtkAccelerator> gtk_accelerators(const MenuItem& item);

// "&Copy" -> "_Copy", "&&" -> "&", "_" -> "__".
std::string to_gtk_mnemonic(const std::string& label);

}  // namespace zarn::platform::gtk
