// The desktop's colour scheme, for the primary instance only: a launch that
// hands itself over to a running one never reads it.

#include <utility>
#include <vector>

#include "shell/platform/gtk/gtk_platform.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {

void GtkPlatform::follow_desktop_color_scheme() {
    main_thread_.check("GtkPlatform::follow_desktop_color_scheme");
    // Before any window names a theme: the toolkit's own value is what no
    // preference gives back.
    dark_theme_.emplace(gtk_settings_get_default());
    // The application is registered by now and holds the session bus.
    GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(application_.get()));
    color_scheme_watch_ =
        std::make_unique<PortalColorSchemeWatch>(bus, [this](ColorScheme scheme) { on_desktop_color_scheme(scheme); });
}

void GtkPlatform::on_desktop_color_scheme(ColorScheme scheme) {
    main_thread_.check("GtkPlatform::on_desktop_color_scheme");
    if (!dark_theme_) return;
    std::vector<std::pair<GtkWindowImpl*, Result<Theme>>> before;
    for (GtkWindowImpl* window : windows_) before.emplace_back(window, window->theme());
    if (!dark_theme_->apply(scheme)) return;
    // A desktop theme that is dark by name stays dark either way: only a
    // window whose theme really changed hears of it.
    for (auto& [window, was] : before) {
        auto now = window->theme();
        if (was && now && *was != *now) window->report_theme_changed(*now);
    }
}

}  // namespace zarn::platform::gtk
