#include "shell/platform/gtk/wayland_app_id.h"

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include "shell/platform/gtk/c_boundary.h"

namespace zarn::platform::gtk {
namespace {

// After GTK's own map, which makes the Wayland toplevel: the app id reaches
// the compositor before the first frame is committed.
void on_map(GtkWidget* widget, gpointer data) noexcept {
    guarded("window map", [widget, data] {
#ifdef GDK_WINDOWING_WAYLAND
        GdkWindow* surface = gtk_widget_get_window(widget);
        if (surface && GDK_IS_WAYLAND_WINDOW(surface))
            gdk_wayland_window_set_application_id(surface, static_cast<const std::string*>(data)->c_str());
#else
        (void)widget;
        (void)data;
#endif
    });
}

void delete_app_id(gpointer data, GClosure*) noexcept { delete static_cast<std::string*>(data); }

}  // namespace

void use_app_id(GtkWindow* window, const std::string& app_id) {
    g_signal_connect_data(window, "map", G_CALLBACK(on_map), new std::string(app_id), delete_app_id, G_CONNECT_AFTER);
}

}  // namespace zarn::platform::gtk
