// The toplevel's own signals, reported to the shell as window events: a
// close request, moves and resizes, focus, scale and its end; and its
// state, which the menu bar follows.

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {

void GtkWindowImpl::connect_window_signals() {
    g_signal_connect(window(), "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window(), "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window(), "focus-in-event", G_CALLBACK(on_focus_change), this);
    g_signal_connect(window(), "focus-out-event", G_CALLBACK(on_focus_change), this);
    g_signal_connect(window(), "notify::scale-factor", G_CALLBACK(on_scale_factor), this);
    g_signal_connect(window(), "window-state-event", G_CALLBACK(on_window_state), this);
    g_signal_connect(window(), "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(window(), "map-event", G_CALLBACK(on_map_change), this);
    g_signal_connect(window(), "unmap-event", G_CALLBACK(on_map_change), this);
}

gboolean GtkWindowImpl::on_delete(GtkWidget*, GdkEvent*, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    bool prevented = false;
    bool handled = false;
    guarded("window delete-event", [&] {
        if (window->callbacks_.on_event) window->callbacks_.on_event(CloseRequested{prevented});
        handled = true;
    });
    // A handler that failed half-way must not lose the window.
    return prevented || !handled ? TRUE : FALSE;
}

gboolean GtkWindowImpl::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window configure-event", [window] {
        auto position = window->outer_position();
        auto size = window->inner_size();
        if (!position || !size || !window->callbacks_.on_event) return;
        if (window->in_normal_state()) {
            LogicalSize normal;
            gtk_window_get_size(window->window(), &normal.width, &normal.height);
            window->normal_size_ = normal;
        }
        // Until the window is on screen its configures are the window
        // manager placing it as asked (and, on X11, a frame at 0, 0 before
        // it is reparented): where it appears is where it starts from, not
        // a move or resize.
        const bool report = window->on_screen_;
        if (*position != window->last_position_) {
            window->last_position_ = *position;
            if (report) window->callbacks_.on_event(Moved{*position});
        }
        if (*size != window->last_size_) {
            window->last_size_ = *size;
            if (report) window->callbacks_.on_event(Resized{*size});
        }
    });
    return FALSE;
}

gboolean GtkWindowImpl::on_map_change(GtkWidget*, GdkEvent* event, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window map", [window, event] { window->on_screen_ = event->type == GDK_MAP; });
    return FALSE;
}

gboolean GtkWindowImpl::on_focus_change(GtkWidget*, GdkEventFocus* event, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window focus event", [window, event] {
        if (window->callbacks_.on_event) window->callbacks_.on_event(Focused{event->in != 0});
    });
    return FALSE;
}

void GtkWindowImpl::on_scale_factor(GObject*, GParamSpec*, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window scale-factor", [window] {
        auto scale = window->scale_factor();
        auto size = window->inner_size();
        if (scale && size && window->callbacks_.on_event)
            window->callbacks_.on_event(ScaleFactorChanged{*scale, *size});
    });
}

gboolean GtkWindowImpl::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) noexcept {
    // Every way into and out of full screen ends here: the menu's toggle
    // and F11, a page's element full screen (the engine fullscreens the
    // toplevel itself), the window manager's own controls.
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window state", [window, event] {
        if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) != 0) window->fit_menu_bar_to(event->new_window_state);
    });
    return FALSE;
}

void GtkWindowImpl::on_destroy(GtkWidget*, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window destroy", [window] {
        window->destroyed_ = true;
        if (window->callbacks_.on_event) window->callbacks_.on_event(Destroyed{});
    });
}

}  // namespace zarn::platform::gtk
