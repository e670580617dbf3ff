#pragma once
// The page's keys first. While a window's web view has the keyboard focus,
// a key press goes to the page before the menu bar's shortcuts see it: the
// page gets its keydown, and one that calls preventDefault keeps the key.
// The engine hands every key press the page left back to GTK (the same
// press, emitted on the window a second time), and only then does it go
// to the shortcuts and the window's key bindings. So a menu action runs at
// most once, and not at all when the engine's own editing already used
// the key (a paste into a text field is the engine's; an undo is not).
//
// Some keys stay the window's whatever the page does, in GTK's order
// (shortcuts first, the page never sees them): those of the menu items
// that quit, close the window or fill the screen, and GTK's menu-bar key
// (F10). The zoom keys never get here (gtk_zoom_gestures.h).
//
// History: Alt+Left and Alt+Right (and a keyboard's Back and Forward keys)
// go back and forward in the view's history before the page sees them,
// since the engine never hands an arrow key back. F5 goes to the page
// first and reloads when the page leaves it. The mouse's back and forward
// buttons (8 and 9) over the view move through the history too; the page
// sees neither their press nor their release.
//
// Main-thread only, like the window and its view.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <optional>
#include <vector>

#include "shell/platform/gtk/gtk_menu_bar.h"
#include "shell/platform/menu_model.h"

namespace zarn::platform::gtk {

enum class HistoryStep { Back, Forward };

// The keys of `menu`'s items that stay the window's: Quit, Close Window
// and full screen, in every submenu.
std::vector<GtkAccelerator> window_keys(const Menu& menu);

// Whether a press of `keyval` with `modifiers` (the event's state) is one
// of `keys`. Letters match in either case; lock keys and AltGr do not
// count, and Super or Meta count however the X server reports them.
bool is_one_of(guint keyval, GdkModifierType modifiers, const std::vector<GtkAccelerator>& keys);

// The history step a key press stands for: Alt with Left or Right, or the
// Back and Forward keys alone.
std::optional<HistoryStep> history_key(guint keyval, GdkModifierType modifiers);

// Whether a key press the page left reloads it: F5 alone.
bool is_reload_key(guint keyval, GdkModifierType modifiers);

// The history step of a mouse button: 8 back, 9 forward.
std::optional<HistoryStep> history_button(guint button);

// Routes the keys of `window` and the buttons over `view` as above, from
// its construction to its end. Both must outlive it.
class PageKeys {
public:
    PageKeys(GtkWindow* window, WebKitWebView* view);
    ~PageKeys();
    PageKeys(const PageKeys&) = delete;
    PageKeys& operator=(const PageKeys&) = delete;

    // The menu keys that stay the window's (window_keys of its menu bar).
    void set_window_keys(std::vector<GtkAccelerator> keys);

private:
    // One key press as GTK emits it, to know it when the engine hands it back.
    struct Stamp {
        GdkEventType type;
        guint32 time;
        guint keyval;
        guint16 keycode;
        guint state;
        guint8 group;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stamp_of(const GdkEventKey* event);

    bool route(GdkEventKey* event);
    bool keeps_for_window(const GdkEventKey* event) const;
    bool take_back(const GdkEventKey* event);
    // A press the page handed back, and one nothing in the view took.
    bool finish_left_key(GdkEventKey* event);
    bool finish_unclaimed(GdkEventKey* event);
    void go(HistoryStep step);

    static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) noexcept;
    static gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer self) noexcept;

    GtkWindow* window_;
    WebKitWebView* view_;
    std::vector<GtkAccelerator> window_keys_;
    std::optional<GtkAccelerator> menu_bar_key_;
    // Presses given to the page that it may still hand back, newest last.
    std::deque<Stamp> with_page_;
};

}  // namespace zarn::platform::gtk
