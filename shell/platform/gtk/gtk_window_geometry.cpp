// What the window answers about itself: its title, size, position, scale
// and state. Sizes and positions are physical pixels; the content area is
// the web view's, below the menu bar.

#include <algorithm>
#include <cstdint>

#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {
namespace {

std::uint32_t to_physical_size(int logical, int scale) {
    return static_cast<std::uint32_t>(std::max(0, logical) * scale);
}

}  // namespace

Result<std::string> GtkWindowImpl::title() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const char* text = gtk_window_get_title(window());
    return std::string(text ? text : "");
}

Result<PhysicalSize> GtkWindowImpl::inner_size() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    int width = 0;
    int height = 0;
    gtk_window_get_size(window(), &width, &height);
    return PhysicalSize{to_physical_size(width, scale), to_physical_size(height - menu_bar_height(), scale)};
}

// The frame in logical pixels: its extents once the window is realized,
// GTK's own idea of its place and size before that.
GdkRectangle GtkWindowImpl::logical_frame() const {
    GdkRectangle frame{};
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()))) {
        gdk_window_get_frame_extents(gdk, &frame);
        return frame;
    }
    gtk_window_get_position(window(), &frame.x, &frame.y);
    gtk_window_get_size(window(), &frame.width, &frame.height);
    return frame;
}

Result<PhysicalSize> GtkWindowImpl::outer_size() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    const GdkRectangle frame = logical_frame();
    return PhysicalSize{to_physical_size(frame.width, scale), to_physical_size(frame.height, scale)};
}

Result<PhysicalPosition> GtkWindowImpl::inner_position() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()));
    int x = 0;
    int y = 0;
    if (gdk) gdk_window_get_origin(gdk, &x, &y);
    else gtk_window_get_position(window(), &x, &y);
    return PhysicalPosition{x * scale, (y + menu_bar_height()) * scale};
}

Result<PhysicalPosition> GtkWindowImpl::outer_position() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    const GdkRectangle frame = logical_frame();
    return PhysicalPosition{frame.x * scale, frame.y * scale};
}

Result<double> GtkWindowImpl::scale_factor() const {
    return when_alive([this] { return static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(window()))); });
}

Result<bool> GtkWindowImpl::is_maximized() const {
    // GDK's state, once the window has one: on Wayland the configure that
    // brings the maximized size is reported while GtkWindow's own flag
    // still says no (it follows a window-state event queued after it).
    return when_alive([this] {
        if (gtk_widget_get_window(GTK_WIDGET(window()))) return (window_state() & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        return static_cast<bool>(gtk_window_is_maximized(window()));
    });
}

Result<bool> GtkWindowImpl::is_tiled() const {
    return when_alive([this] { return tiled(); });
}

Result<bool> GtkWindowImpl::is_minimized() const {
    return when_alive([this] { return (window_state() & GDK_WINDOW_STATE_ICONIFIED) != 0; });
}

Result<bool> GtkWindowImpl::is_fullscreen() const {
    return when_alive([this] { return (window_state() & GDK_WINDOW_STATE_FULLSCREEN) != 0; });
}

Result<bool> GtkWindowImpl::is_decorated() const {
    return when_alive([this] { return static_cast<bool>(gtk_window_get_decorated(window())); });
}

Result<bool> GtkWindowImpl::is_visible() const {
    return when_alive([this] { return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(window()))); });
}

Result<bool> GtkWindowImpl::is_resizable() const {
    return when_alive([this] { return static_cast<bool>(gtk_window_get_resizable(window())); });
}

Result<bool> GtkWindowImpl::is_focused() const {
    return when_alive([this] { return static_cast<bool>(gtk_window_is_active(window())); });
}

}  // namespace zarn::platform::gtk
