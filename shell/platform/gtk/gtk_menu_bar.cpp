#include "shell/platform/gtk/gtk_menu_bar.h"

#include <vector>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {
namespace {

struct ItemTarget {
    GtkWindowImpl* window;  // owns the menu bar, so it outlives the item
    StandardAction action;
};

void on_item_activate(GtkMenuItem*, gpointer data) noexcept {
    auto* target = static_cast<ItemTarget*>(data);
    guarded("menu item activate", [target] { target->window->perform(target->action); });
}

void delete_target(gpointer data, GClosure*) noexcept { delete static_cast<ItemTarget*>(data); }

}  // namespace

std::vector<GtkAccelerator> gtk_accelerators(const MenuItem& item) {
    if (!item.accelerator || item.accelerator->key.empty()) return {};
    const Accelerator& a = *item.accelerator;
    // Linux keeps Ctrl+F for finding text in the page; full screen is F11
    // here, with Ctrl+Super+F as the mapped Control+Command+F.
    int mods = 0;
    if (a.primary) mods |= GDK_CONTROL_MASK;
    if (a.control) mods |= GDK_SUPER_MASK;
    if (a.shift) mods |= GDK_SHIFT_MASK;
    if (a.alt) mods |= GDK_MOD1_MASK;
    GtkAccelerator mapped{gdk_keyval_from_name(a.key.c_str()), static_cast<GdkModifierType>(mods), true};
    if (item.action == StandardAction::ToggleFullScreen) {
        mapped.visible = false;
        return {GtkAccelerator{GDK_KEY_F11, static_cast<GdkModifierType>(0), true}, mapped};
    }
    return {mapped};
}

std::string to_gtk_mnemonic(const std::string& label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        char c = label[i];
        if (c == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

GtkWidget* build_menu_bar(const Menu& menu, GtkWindowImpl& window, GtkAccelGroup* accels) {
    GtkWidget* bar = gtk_menu_bar_new();
    for (const auto& submenu : menu.submenus) {
        GtkWidget* top = gtk_menu_item_new_with_mnemonic(to_gtk_mnemonic(submenu.title).c_str());
        gtk_widget_set_sensitive(top, submenu.enabled);
        GtkWidget* list = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(list), accels);
        bool last_was_separator = true;  // no separator at the top of a menu
        for (const auto& entry : submenu.entries) {
            if (std::holds_alternative<Separator>(entry)) {
                if (!last_was_separator) gtk_menu_shell_append(GTK_MENU_SHELL(list), gtk_separator_menu_item_new());
                last_was_separator = true;
                continue;
            }
            const auto& item = std::get<MenuItem>(entry);
            if (item.macos_only) continue;
            GtkWidget* widget = gtk_menu_item_new_with_mnemonic(to_gtk_mnemonic(item.label).c_str());
            gtk_widget_set_sensitive(widget, item.enabled);
            for (const auto& accelerator : gtk_accelerators(item)) {
                gtk_widget_add_accelerator(widget, "activate", accels, accelerator.key, accelerator.modifiers,
                                           accelerator.visible ? GTK_ACCEL_VISIBLE : static_cast<GtkAccelFlags>(0));
            }
            g_signal_connect_data(widget, "activate", G_CALLBACK(on_item_activate),
                                  new ItemTarget{&window, item.action}, delete_target, static_cast<GConnectFlags>(0));
            gtk_menu_shell_append(GTK_MENU_SHELL(list), widget);
            last_was_separator = false;
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), list);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    }
    return bar;
}

}  // namespace zarn::platform::gtk
