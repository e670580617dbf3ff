// The web view's page zoom: the engine's content zoom, which draws text,
// images and layout larger alike and keeps its level across navigations.

#include <cmath>
#include <sstream>

#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {

Result<void> GtkWindowImpl::set_zoom(double level) {
    if (auto ok = check_alive(); !ok) return ok;
    if (!std::isfinite(level) || level <= 0) return make_error("a zoom level must be a positive number");
    debug_log([&] {
        std::ostringstream text;
        text << "zoom level " << level;
        return text.str();
    });
    webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(web_view_.get()), FALSE);
    webkit_web_view_set_zoom_level(web_view_.get(), level);
    return success();
}

Result<double> GtkWindowImpl::zoom() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return webkit_web_view_get_zoom_level(web_view_.get());
}

}  // namespace zarn::platform::gtk
