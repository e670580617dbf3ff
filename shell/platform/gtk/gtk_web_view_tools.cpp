// The web view's place inside its window and the engine's web inspector.

#include <algorithm>

#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {

Result<PhysicalPosition> GtkWindowImpl::webview_position() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    int x = 0;
    int y = 0;
    // Before the first layout the web view has no place yet; it will sit
    // right under the menu bar.
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(web_view_.get()), GTK_WIDGET(window()), 0, 0, &x, &y)) {
        x = 0;
        y = menu_bar_height();
    }
    return PhysicalPosition{x * scale, y * scale};
}

Result<PhysicalSize> GtkWindowImpl::webview_size() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    // Before the first layout GTK allocates a widget 1x1; the content area
    // is what the web view will fill.
    if (!gtk_widget_get_realized(GTK_WIDGET(web_view_.get()))) return inner_size();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    GtkAllocation area;
    gtk_widget_get_allocation(GTK_WIDGET(web_view_.get()), &area);
    return PhysicalSize{static_cast<std::uint32_t>(std::max(0, area.width) * scale),
                        static_cast<std::uint32_t>(std::max(0, area.height) * scale)};
}

Result<void> GtkWindowImpl::toggle_devtools() {
    if (auto ok = check_alive(); !ok) return ok;
    // The inspector exists only where developer extras are on; a window
    // created without them gets them when it first asks.
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(web_view_.get()), TRUE);
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(web_view_.get());
    if (!inspector) return make_error("the web view has no inspector");
    // The inspector has a web view of its own only while it is open.
    if (webkit_web_inspector_get_web_view(inspector)) webkit_web_inspector_close(inspector);
    else webkit_web_inspector_show(inspector);
    return success();
}

}  // namespace zarn::platform::gtk
