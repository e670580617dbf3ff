#include "shell/platform/gtk/gtk_menu_bar.h"

#include "shell/platform/gtk/gtk_platform.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {
namespace {

struct ItemTarget {
    GtkPlatform* platform;
    GtkWindowImpl* window;
    StandardAction action;
};

void on_item_activate(GtkMenuItem*, gpointer data) noexcept {
    auto* target = static_cast<ItemTarget*>(data);
    target->platform->perform_menu_action(*target->window, target->action);
}

void delete_target(gpointer data, GClosure*) noexcept { delete static_cast<ItemTarget*>(data); }

GdkModifierType modifiers_of(const Accelerator& a) {
    int mods = 0;
    if (a.primary || a.control) mods |= GDK_CONTROL_MASK;
    if (a.shift) mods |= GDK_SHIFT_MASK;
    if (a.alt) mods |= GDK_MOD1_MASK;
    return static_cast<GdkModifierType>(mods);
}

}  // namespace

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

GtkWidget* build_menu_bar(const Menu& menu, GtkPlatform& platform, GtkWindowImpl& window, GtkAccelGroup* accels) {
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
            if (item.accelerator && !item.accelerator->key.empty()) {
                guint key = gdk_keyval_from_name(item.accelerator->key.c_str());
                gtk_widget_add_accelerator(widget, "activate", accels, key, modifiers_of(*item.accelerator),
                                           GTK_ACCEL_VISIBLE);
            }
            g_signal_connect_data(widget, "activate", G_CALLBACK(on_item_activate),
                                  new ItemTarget{&platform, &window, item.action}, delete_target,
                                  static_cast<GConnectFlags>(0));
            gtk_menu_shell_append(GTK_MENU_SHELL(list), widget);
            last_was_separator = false;
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), list);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    }
    return bar;
}

}  // namespace zarn::platform::gtk
