// The window's traits, its theme and the monitor it is on. GTK 3 keeps no
// per-window switch for the maximize and minimize buttons and no getter for
// "keep above", so those answer what the window was created with.

#include <cctype>
#include <string_view>

#include "shell/platform/gtk/gtk_monitors.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {
namespace {

bool names_dark_variant(std::string_view theme_name) {
    std::string lower;
    for (char c : theme_name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("dark") != std::string::npos;
}

}  // namespace

Result<bool> GtkWindowImpl::is_always_on_top() const {
    return when_alive([this] { return always_on_top_ || (window_state() & GDK_WINDOW_STATE_ABOVE) != 0; });
}

Result<bool> GtkWindowImpl::is_closable() const {
    return when_alive([this] { return static_cast<bool>(gtk_window_get_deletable(window())); });
}

Result<bool> GtkWindowImpl::is_enabled() const {
    return when_alive([this] { return static_cast<bool>(gtk_widget_is_sensitive(GTK_WIDGET(window()))); });
}

Result<bool> GtkWindowImpl::is_maximizable() const {
    return when_alive([this] { return maximizable_ && gtk_window_get_resizable(window()); });
}

Result<bool> GtkWindowImpl::is_minimizable() const {
    return when_alive([this] { return minimizable_; });
}

// Dark when the application asks for the dark variant of its theme, or when
// the desktop's theme is itself a dark one ("Adwaita-dark", say).
Result<Theme> GtkWindowImpl::theme() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(window()));
    if (!settings) return Theme::Light;
    gboolean prefer_dark = FALSE;
    g_autofree char* theme_name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme_name, nullptr);
    if (prefer_dark || (theme_name && names_dark_variant(theme_name))) return Theme::Dark;
    return Theme::Light;
}

void GtkWindowImpl::report_theme_changed(Theme theme) {
    if (!destroyed_) refresh_background();
    if (!destroyed_ && callbacks_.on_event) callbacks_.on_event(ThemeChanged{theme});
}

Result<std::optional<Monitor>> GtkWindowImpl::current_monitor() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()));
    if (!gdk) return std::optional<Monitor>();  // never shown: on no monitor yet
    GdkDisplay* display = gdk_window_get_display(gdk);
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk);
    if (!monitor) return std::optional<Monitor>();
    return monitor_value(display, monitor);
}

Result<void> GtkWindowImpl::unmaximize() {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_unmaximize(window());
    return success();
}

}  // namespace zarn::platform::gtk
