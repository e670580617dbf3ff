#include "shell/platform/gtk/gtk_page_keys.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_key_events.h"

namespace zarn::platform::gtk {
namespace {

// The page answers each press at once; a few dozen cover a key held down
// while the page's process is busy. Presses the page kept never come
// back, and the oldest are forgotten.
constexpr std::size_t kPressesWithPage = 64;

constexpr guint kSuperAlike = GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_MOD4_MASK;
constexpr guint kAltAlike = GDK_MOD1_MASK | GDK_META_MASK;

// The shortcut modifiers held, each named one way: X reports Super as
// Mod4 with Super and Hyper, and Meta rides on Alt on most keyboards.
guint shortcut_modifiers(guint state) {
    guint held = state & kShortcutModifiers;
    if ((held & kSuperAlike) != 0) held = (held & ~kSuperAlike) | GDK_SUPER_MASK;
    if ((held & kAltAlike) != 0) held = (held & ~kAltAlike) | GDK_MOD1_MASK;
    return held;
}

bool is_window_action(StandardAction action) {
    return action == StandardAction::Quit || action == StandardAction::CloseWindow ||
           action == StandardAction::ToggleFullScreen;
}

void add_window_keys(const std::vector<MenuEntry>& entries, std::vector<GtkAccelerator>& keys) {
    for (const auto& entry : entries) {
        if (const auto* item = std::get_if<MenuItem>(&entry)) {
            if (!is_window_action(item->action) || item->macos_only) continue;
            for (const auto& key : gtk_accelerators(*item)) keys.push_back(key);
        } else if (const auto* submenu = std::get_if<Submenu>(&entry)) {
            add_window_keys(submenu->entries, keys);
        }
    }
}

// GTK's key that opens the menu bar, F10 unless the settings say other.
std::optional<GtkAccelerator> menu_bar_key() {
    g_autofree gchar* name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-menu-bar-accel", &name, nullptr);
    guint key = 0;
    GdkModifierType modifiers{};
    if (name) gtk_accelerator_parse(name, &key, &modifiers);
    if (key == 0) return std::nullopt;
    return GtkAccelerator{key, modifiers, false};
}

}  // namespace

std::vector<GtkAccelerator> window_keys(const Menu& menu) {
    std::vector<GtkAccelerator> keys;
    for (const auto& submenu : menu.submenus) add_window_keys(submenu.entries, keys);
    return keys;
}

bool is_one_of(guint keyval, GdkModifierType modifiers, const std::vector<GtkAccelerator>& keys) {
    const guint held = shortcut_modifiers(modifiers);
    const guint key = gdk_keyval_to_lower(keyval);
    return std::any_of(keys.begin(), keys.end(), [&](const GtkAccelerator& accelerator) {
        return gdk_keyval_to_lower(accelerator.key) == key && shortcut_modifiers(accelerator.modifiers) == held;
    });
}

std::optional<HistoryStep> history_key(guint keyval, GdkModifierType modifiers) {
    const guint held = shortcut_modifiers(modifiers);
    if (held == GDK_MOD1_MASK) {
        if (keyval == GDK_KEY_Left || keyval == GDK_KEY_KP_Left) return HistoryStep::Back;
        if (keyval == GDK_KEY_Right || keyval == GDK_KEY_KP_Right) return HistoryStep::Forward;
    } else if (held == 0) {
        if (keyval == GDK_KEY_Back) return HistoryStep::Back;
        if (keyval == GDK_KEY_Forward) return HistoryStep::Forward;
    }
    return std::nullopt;
}

bool is_reload_key(guint keyval, GdkModifierType modifiers) {
    return keyval == GDK_KEY_F5 && shortcut_modifiers(modifiers) == 0;
}

std::optional<HistoryStep> history_button(guint button) {
    if (button == 8) return HistoryStep::Back;
    if (button == 9) return HistoryStep::Forward;
    return std::nullopt;
}

PageKeys::PageKeys(GtkWindow* window, WebKitWebView* view)
    : window_(window), view_(view), menu_bar_key_(menu_bar_key()) {
    // After the window's zoom keys, which no page sees either.
    g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key_press), this);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(on_button), this);
    g_signal_connect(view_, "button-release-event", G_CALLBACK(on_button), this);
}

PageKeys::~PageKeys() {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
}

void PageKeys::set_window_keys(std::vector<GtkAccelerator> keys) {
    window_keys_ = std::move(keys);
    if (menu_bar_key_) window_keys_.push_back(*menu_bar_key_);
}

PageKeys::Stamp PageKeys::stamp_of(const GdkEventKey* event) {
    return Stamp{event->type, event->time, event->keyval, event->hardware_keycode, event->state, event->group};
}

gboolean PageKeys::on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) noexcept {
    bool stop = false;
    guarded("page keys", [&] { stop = static_cast<PageKeys*>(self)->route(event); });
    return stop ? TRUE : FALSE;
}

bool PageKeys::route(GdkEventKey* event) {
    if (take_back(event)) return finish_left_key(event);
    // Another widget has the focus (the engine's dialog in the view, a
    // menu): GTK's own order.
    if (gtk_window_get_focus(window_) != GTK_WIDGET(view_)) return false;
    if (keeps_for_window(event)) return false;
    const auto modifiers = static_cast<GdkModifierType>(event->state);
    if (auto step = history_key(event->keyval, modifiers)) {
        go(*step);
        return true;
    }
    with_page_.push_back(stamp_of(event));
    if (with_page_.size() > kPressesWithPage) with_page_.pop_front();
    if (gtk_window_propagate_key_event(window_, event)) return true;
    // Nothing in the view took it: what GTK does after the focus widget.
    std::erase(with_page_, stamp_of(event));
    return finish_unclaimed(event);
}

bool PageKeys::keeps_for_window(const GdkEventKey* event) const {
    const auto modifiers = static_cast<GdkModifierType>(event->state);
    if (is_one_of(event->keyval, modifiers, window_keys_)) return true;
    // The same keys on a layout that is not Latin, as GTK's shortcuts do.
    if (event->group == 0) return false;
    const guint first = first_layout_keyval(event);
    return first != 0 && is_one_of(first, modifiers, window_keys_);
}

bool PageKeys::take_back(const GdkEventKey* event) {
    auto it = std::find(with_page_.begin(), with_page_.end(), stamp_of(event));
    if (it == with_page_.end()) return false;
    with_page_.erase(it);
    return true;
}

bool PageKeys::finish_left_key(GdkEventKey* event) {
    // The engine hands a press back by telling the view to pass on the
    // next one it gets; the view must get it, or it would pass on the
    // press after, which belongs to the page.
    GtkWidget* view = GTK_WIDGET(view_);
    if (gtk_widget_get_realized(view) && gtk_widget_event(view, reinterpret_cast<GdkEvent*>(event))) return true;
    return finish_unclaimed(event);
}

bool PageKeys::finish_unclaimed(GdkEventKey* event) {
    if (is_reload_key(event->keyval, static_cast<GdkModifierType>(event->state))) {
        debug_log([] { return std::string("F5: reload"); });
        webkit_web_view_reload(view_);
        return true;
    }
    // What GTK does with a key its focus widget left: the menu's
    // shortcuts and mnemonics, then the window's key bindings.
    if (gtk_window_activate_key(window_, event)) return true;
    gtk_bindings_activate_event(G_OBJECT(window_), event);
    return true;
}

void PageKeys::go(HistoryStep step) {
    if (step == HistoryStep::Back) {
        if (webkit_web_view_can_go_back(view_)) webkit_web_view_go_back(view_);
    } else if (webkit_web_view_can_go_forward(view_)) {
        webkit_web_view_go_forward(view_);
    }
}

gboolean PageKeys::on_button(GtkWidget*, GdkEventButton* event, gpointer self) noexcept {
    bool stop = false;
    guarded("page history buttons", [&] {
        auto step = history_button(event->button);
        if (!step) return;
        stop = true;
        if (event->type == GDK_BUTTON_PRESS) static_cast<PageKeys*>(self)->go(*step);
    });
    return stop ? TRUE : FALSE;
}

}  // namespace zarn::platform::gtk
