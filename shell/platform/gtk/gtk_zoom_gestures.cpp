#include "shell/platform/gtk/gtk_zoom_gestures.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/gtk_key_events.h"

namespace zarn::platform::gtk {
namespace {

// What the window's and the view's handlers share; each connection holds
// one reference, so it lives as long as the longer-lived of the two.
struct ZoomGestures {
    ZoomHandler on_request;
    WheelZoomSteps wheel;
};
using SharedGestures = std::shared_ptr<ZoomGestures>;

bool only_ctrl(GdkModifierType modifiers) {
    const guint held = static_cast<guint>(modifiers) & kShortcutModifiers;
    return (held & ~static_cast<guint>(GDK_SHIFT_MASK)) == GDK_CONTROL_MASK;
}

void report(ZoomGestures& gestures, ZoomChange change, int times) {
    for (int i = 0; i < times && gestures.on_request; ++i) gestures.on_request(change);
}

// Runs before the window's own key handling, which would pass the key to
// the menu bar's accelerators and then to the web view.
gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) noexcept {
    bool consumed = false;  // a zoom key the handler failed on is still used up
    guarded("zoom request", [&] {
        const auto modifiers = static_cast<GdkModifierType>(event->state);
        auto change = zoom_key(event->keyval, modifiers);
        if (!change && event->group != 0) change = zoom_key(first_layout_keyval(event), modifiers);
        if (!change) return;
        consumed = true;
        report(**static_cast<SharedGestures*>(data), *change, 1);
    });
    return consumed ? TRUE : FALSE;
}

// Runs before the view's own wheel handling, which would scroll the page
// or hand the event to its script.
gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer data) noexcept {
    bool consumed = false;
    guarded("zoom request", [&] {
        if (!only_ctrl(static_cast<GdkModifierType>(event->state))) return;
        ZoomGestures& gestures = **static_cast<SharedGestures*>(data);
        int steps = 0;
        switch (event->direction) {
            case GDK_SCROLL_UP: steps = gestures.wheel.add(-1.0); break;
            case GDK_SCROLL_DOWN: steps = gestures.wheel.add(1.0); break;
            case GDK_SCROLL_SMOOTH: steps = gestures.wheel.add(event->delta_y); break;
            case GDK_SCROLL_LEFT:
            case GDK_SCROLL_RIGHT: return;  // sideways is no zoom: the page's
        }
        consumed = true;
        report(gestures, steps > 0 ? ZoomChange::In : ZoomChange::Out, std::abs(steps));
    });
    return consumed ? TRUE : FALSE;
}

void release(gpointer data, GClosure*) noexcept { delete static_cast<SharedGestures*>(data); }

template <class Handler>
void connect(gpointer instance, const char* signal, Handler handler, const SharedGestures& gestures) {
    g_signal_connect_data(instance, signal, G_CALLBACK(handler), new SharedGestures(gestures), release,
                          static_cast<GConnectFlags>(0));
}

}  // namespace

std::optional<ZoomChange> zoom_key(guint keyval, GdkModifierType modifiers) {
    if (!only_ctrl(modifiers)) return std::nullopt;
    switch (keyval) {
        case GDK_KEY_plus:
        case GDK_KEY_equal:
        case GDK_KEY_KP_Add: return ZoomChange::In;
        case GDK_KEY_minus:
        case GDK_KEY_underscore:  // Shift with the minus key
        case GDK_KEY_KP_Subtract: return ZoomChange::Out;
        case GDK_KEY_0:
        case GDK_KEY_KP_0: return ZoomChange::Reset;
        default: return std::nullopt;
    }
}

void install_zoom_gestures(GtkWindow* window, WebKitWebView* view, ZoomHandler on_request) {
    auto gestures = std::make_shared<ZoomGestures>(ZoomGestures{std::move(on_request), {}});
    connect(window, "key-press-event", on_key_press, gestures);
    connect(view, "scroll-event", on_scroll, gestures);
}

}  // namespace zarn::platform::gtk
