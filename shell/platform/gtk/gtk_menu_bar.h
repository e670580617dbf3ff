#pragma once
// Draws a platform-neutral menu as a GtkMenuBar for one window, or a
// submenu as a context menu. Labels keep their mnemonics ("&" becomes GTK's
// "_"); the primary modifier (Command) is Control here and Control becomes
// Super; macOS-only items are left out. Main-thread only.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/platform/menu_model.h"

namespace zarn::platform::gtk {

// What choosing an item does. Both members are called from the item's
// activation, on the main thread.
struct MenuChoice {
    std::function<void(const MenuItem& item)> standard;  // a standard item
    std::function<void(const std::string& id)> custom;   // a page's own item
};

// A menu bar whose items act through `choice`; its shortcuts go into
// `accels`.
GtkWidget* build_menu_bar(const Menu& menu, std::shared_ptr<const MenuChoice> choice, GtkAccelGroup* accels);

// A context menu of `menu`'s entries; shortcuts are shown, not bound.
GtkWidget* build_context_menu(const Submenu& menu, std::shared_ptr<const MenuChoice> choice);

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
