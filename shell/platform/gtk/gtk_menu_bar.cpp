/*
 * Builds GTK menu widgets from the neutral menu model. MenuFiller walks a list of entries, makes a
 * widget for each and calls itself for submenus; a menu bar and a context menu differ in whether
 * it has an accelerator group, which decides if keys are bound or only drawn. Each item's
 * "activate" handler owns a target that shares the MenuChoice, so the callbacks outlive the filler
 * and last as long as an item can still be chosen.
 */
#include "shell/platform/gtk/gtk_menu_bar.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <optional>
#include <vector>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/gtk_pixbuf.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

constexpr int kIconSize = 16;  // logical pixels, the size of menu icons

// One item's activation: the choice it reports through, and which item.
struct ItemTarget {
    std::shared_ptr<const MenuChoice> choice;
    // Set for a standard item, and it alone decides which callback runs; when empty, the page's
    // callback gets `id`.
    std::optional<MenuItem> standard;
    std::string id;
};

void on_item_activate(GtkMenuItem*, gpointer data) noexcept {
    auto* target = static_cast<ItemTarget*>(data);
    guarded("menu item activate", [target] {
        if (target->standard) {
            if (target->choice->standard) target->choice->standard(*target->standard);
        } else if (target->choice->custom) {
            target->choice->custom(target->id);
        }
    });
}

// Runs when the signal's closure goes away, at the latest with the widget, and so frees the target
// exactly once.
void delete_target(gpointer data, GClosure*) noexcept { delete static_cast<ItemTarget*>(data); }

// Primary with shift and the key "c" gives GDK_CONTROL_MASK | GDK_SHIFT_MASK and the keyval of
// "c". No accelerator, an empty key or a name GDK does not know gives nothing, and the item then
// simply has no shortcut.
std::optional<GtkAccelerator> gtk_accelerator(const std::optional<Accelerator>& accelerator) {
    if (!accelerator || accelerator->key.empty()) return std::nullopt;
    const Accelerator& a = *accelerator;
    int mods = 0;
    if (a.primary) mods |= GDK_CONTROL_MASK;
    if (a.control) mods |= GDK_SUPER_MASK;
    if (a.shift) mods |= GDK_SHIFT_MASK;
    if (a.alt) mods |= GDK_MOD1_MASK;
    const guint key = gdk_keyval_from_name(a.key.c_str());
    if (key == GDK_KEY_VoidSymbol || key == 0) return std::nullopt;
    return GtkAccelerator{key, static_cast<GdkModifierType>(mods), true};
}

// Page texts may hold anything; GTK wants valid UTF-8.
std::string valid_label(const std::string& label) {
    g_autofree gchar* valid = g_utf8_make_valid(label.c_str(), static_cast<gssize>(label.size()));
    return to_gtk_mnemonic(valid);
}

// The caller owns the returned pixbuf. It is 16 by 16 whatever the shape of the source; null means
// that there is no picture to show.
GdkPixbuf* icon_pixbuf(const MenuIcon& icon) {
    auto full = pixbuf_of(icon);
    if (!full) return nullptr;
    return gdk_pixbuf_scale_simple(full.get(), kIconSize, kIconSize, GDK_INTERP_BILINEAR);
}

class MenuFiller {
public:
    MenuFiller(std::shared_ptr<const MenuChoice> choice, GtkAccelGroup* accels)
        : choice_(std::move(choice)), accels_(accels) {}

    void fill(GtkMenuShell* shell, const std::vector<MenuEntry>& entries) {
        // Also true after a separator, so runs collapse: separator, A, separator, separator, B
        // gives A, one line, B. A left-out item does not reset it, so the separators around a
        // macOS-only item become one as well.
        bool last_was_separator = true;  // no separator at the top of a menu
        for (const auto& entry : entries) {
            if (std::holds_alternative<Separator>(entry)) {
                if (!last_was_separator) gtk_menu_shell_append(shell, gtk_separator_menu_item_new());
                last_was_separator = true;
                continue;
            }
            GtkWidget* widget = nullptr;
            if (const auto* item = std::get_if<MenuItem>(&entry)) widget = standard_item(*item);
            else if (const auto* custom = std::get_if<CustomItem>(&entry)) widget = custom_item(*custom);
            else widget = submenu_item(std::get<Submenu>(entry));
            if (!widget) continue;
            gtk_menu_shell_append(shell, widget);
            last_was_separator = false;
        }
    }

    // Fills the list before looking at its children, since only then is it known whether something
    // was left to show. Nested submenus come through here too and get the same accelerator group.
    GtkWidget* submenu_item(const Submenu& submenu) {
        GtkWidget* top = gtk_menu_item_new_with_mnemonic(valid_label(submenu.title).c_str());
        GtkWidget* list = gtk_menu_new();
        if (accels_) gtk_menu_set_accel_group(GTK_MENU(list), accels_);
        fill(GTK_MENU_SHELL(list), submenu.entries);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), list);
        // A submenu with nothing to show here (the standard Help menu, or
        // one of macOS-only items) is greyed rather than opening an empty
        // list; the model keeps it, so items added later bring it back.
        gtk_widget_set_sensitive(top, submenu.enabled && has_children(list));
        return top;
    }

private:
    static bool has_children(GtkWidget* container) {
        g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(container));
        return children != nullptr;
    }

    // Null for a macOS-only item, which fill() skips.
    GtkWidget* standard_item(const MenuItem& item) {
        if (item.macos_only) return nullptr;
        GtkWidget* widget = gtk_menu_item_new_with_mnemonic(valid_label(item.label).c_str());
        gtk_widget_set_sensitive(widget, item.enabled);
        add_keys(widget, gtk_accelerators(item));
        connect(widget, new ItemTarget{choice_, item, menu_item_id(item)});
        return widget;
    }

    GtkWidget* custom_item(const CustomItem& item) {
        GtkWidget* widget = nullptr;
        // A checked state, true or false, wins over an icon: an item with both becomes a check
        // item without its picture.
        if (item.checked) {
            widget = gtk_check_menu_item_new_with_mnemonic(valid_label(item.label).c_str());
            // Before the handler: setting the state emits "activate".
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), *item.checked);
        } else if (item.icon) {
            widget = icon_item(item);
        } else {
            widget = gtk_menu_item_new_with_mnemonic(valid_label(item.label).c_str());
        }
        gtk_widget_set_sensitive(widget, item.enabled);
        if (auto key = gtk_accelerator(item.accelerator)) add_keys(widget, {*key});
        connect(widget, new ItemTarget{choice_, std::nullopt, item.id});
        return widget;
    }

    // The item's child is a box here, so the label has to be tied to the item by hand: the
    // mnemonic then activates the item, and the label shows the accelerators bound to it.
    GtkWidget* icon_item(const CustomItem& item) {
        GtkWidget* widget = gtk_menu_item_new();
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(icon_pixbuf(*item.icon));
        gtk_container_add(GTK_CONTAINER(box), pixbuf ? gtk_image_new_from_pixbuf(pixbuf.get()) : gtk_image_new());
        GtkWidget* label = gtk_accel_label_new("");
        gtk_label_set_text_with_mnemonic(GTK_LABEL(label), valid_label(item.label).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
        gtk_label_set_mnemonic_widget(GTK_LABEL(label), widget);
        gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), widget);
        gtk_box_pack_end(GTK_BOX(box), label, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(widget), box);
        return widget;
    }

    // Binds the keys in a menu bar; a context menu only shows the first.
    void add_keys(GtkWidget* widget, const std::vector<GtkAccelerator>& keys) {
        if (keys.empty()) return;
        if (!accels_) {
            GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
            if (GTK_IS_ACCEL_LABEL(label))
                gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), keys.front().key, keys.front().modifiers);
            return;
        }
        // A key that is not visible is bound all the same; it only lacks the flag that puts it
        // beside the label.
        for (const auto& key : keys) {
            gtk_widget_add_accelerator(widget, "activate", accels_, key.key, key.modifiers,
                                       key.visible ? GTK_ACCEL_VISIBLE : static_cast<GtkAccelFlags>(0));
        }
    }

    // Takes ownership of `target`, which must be a fresh one for each widget because the closure
    // deletes it.
    static void connect(GtkWidget* widget, ItemTarget* target) {
        g_signal_connect_data(widget, "activate", G_CALLBACK(on_item_activate), target, delete_target,
                              static_cast<GConnectFlags>(0));
    }

    std::shared_ptr<const MenuChoice> choice_;
    // Borrowed, and used only while the menu is being built; null for a context menu.
    GtkAccelGroup* accels_;
};

}  // namespace

// An item without a usable accelerator gets no keys, the full-screen one included, as F11 is added
// only beside a mapped key.
std::vector<GtkAccelerator> gtk_accelerators(const MenuItem& item) {
    auto mapped = gtk_accelerator(item.accelerator);
    if (!mapped) return {};
    // Linux keeps Ctrl+F for finding text in the page; full screen is F11
    // here, with Ctrl+Super+F as the mapped Control+Command+F.
    if (item.action == StandardAction::ToggleFullScreen) {
        // The mapped key still works but stays off the label. F11 goes first because a context
        // menu draws only the front key.
        mapped->visible = false;
        return {GtkAccelerator{GDK_KEY_F11, static_cast<GdkModifierType>(0), true}, *mapped};
    }
    return {*mapped};
}

// "&Save_As && Exit" becomes "_Save__As & Exit", and a lone "&" at the end becomes "_". Working
// byte by byte is fine in UTF-8, where neither sign occurs inside a longer character.
std::string to_gtk_mnemonic(const std::string& label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        char c = label[i];
        if (c == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out += '&';
                // Steps over the second "&", which would otherwise be read as a mnemonic mark of
                // its own.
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

GtkWidget* build_menu_bar(const Menu& menu, std::shared_ptr<const MenuChoice> choice, GtkAccelGroup* accels) {
    GtkWidget* bar = gtk_menu_bar_new();
    MenuFiller filler(std::move(choice), accels);
    for (const auto& submenu : menu.submenus) gtk_menu_shell_append(GTK_MENU_SHELL(bar), filler.submenu_item(submenu));
    return bar;
}

GtkWidget* build_context_menu(const Submenu& menu, std::shared_ptr<const MenuChoice> choice) {
    GtkWidget* list = gtk_menu_new();
    // The filler is a temporary: the items keep their own shares of `choice`, so nothing refers to
    // it afterwards.
    MenuFiller(std::move(choice), nullptr).fill(GTK_MENU_SHELL(list), menu.entries);
    return list;
}

}  // namespace zarn::platform::gtk
