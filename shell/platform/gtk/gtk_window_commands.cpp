// What the shell tells the window to do with itself: show, hide, focus,
// move, resize, maximize, full screen, retitle and close.

#include <algorithm>
#include <cmath>

#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {
namespace {

int to_logical(double physical, int scale) { return static_cast<int>(std::lround(physical / scale)); }

}  // namespace

Result<void> GtkWindowImpl::show() {
    if (auto ok = check_alive(); !ok) return ok;
    // A window manager places a re-mapped window anew; put it back where
    // the user left it. On Wayland the move does nothing, and GTK would map
    // the window at its default size: give it back its own. A window that
    // was maximized or in full screen comes back so (GTK keeps that across
    // the unmap) and returns to this size when it leaves that state.
    if (!gtk_widget_get_visible(GTK_WIDGET(window()))) {
        if (position_when_hidden_) gtk_window_move(window(), position_when_hidden_->x, position_when_hidden_->y);
        if (normal_size_) gtk_window_resize(window(), normal_size_->width, normal_size_->height);
    }
    gtk_widget_show(GTK_WIDGET(window()));
    return success();
}

Result<void> GtkWindowImpl::hide() {
    if (auto ok = check_alive(); !ok) return ok;
    if (gtk_widget_get_visible(GTK_WIDGET(window()))) {
        int x = 0;
        int y = 0;
        gtk_window_get_position(window(), &x, &y);
        position_when_hidden_ = LogicalPoint{x, y};
    }
    gtk_widget_hide(GTK_WIDGET(window()));
    return success();
}

Result<void> GtkWindowImpl::focus() {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_present(window());
    return success();
}

Result<void> GtkWindowImpl::set_title(const std::string& title) {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_set_title(window(), title.c_str());
    return success();
}

Result<void> GtkWindowImpl::set_decorations(bool decorations) {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_set_decorated(window(), decorations);
    return success();
}

Result<void> GtkWindowImpl::set_outer_position(PhysicalPosition position) {
    if (auto ok = check_alive(); !ok) return ok;
    position_when_hidden_.reset();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    gtk_window_move(window(), to_logical(position.x, scale), to_logical(position.y, scale));
    return success();
}

Result<void> GtkWindowImpl::set_inner_size(PhysicalSize size) {
    if (auto ok = check_alive(); !ok) return ok;
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    const LogicalSize logical{std::max(1, to_logical(size.width, scale)),
                              std::max(1, to_logical(size.height, scale)) + menu_bar_height()};
    gtk_window_resize(window(), logical.width, logical.height);
    normal_size_ = logical;
    return success();
}

Result<void> GtkWindowImpl::maximize() {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_maximize(window());
    return success();
}

Result<void> GtkWindowImpl::set_fullscreen(bool fullscreen) {
    if (auto ok = check_alive(); !ok) return ok;
    if (fullscreen) gtk_window_fullscreen(window());
    else gtk_window_unfullscreen(window());
    return success();
}

Result<void> GtkWindowImpl::close() {
    if (auto ok = check_alive(); !ok) return ok;
    // The same close request as the title bar's button: handlers may keep
    // the window.
    gtk_window_close(window());
    return success();
}

}  // namespace zarn::platform::gtk
