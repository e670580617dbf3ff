// What the desktop session lets the program do with its windows and its
// launches: place windows (not on Wayland, where the compositor alone
// places them) and be reached by a later launch (not without a session
// bus to register the application's name on).

#include "shell/platform/gtk/gtk_platform.h"

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace zarn::platform::gtk {

bool GtkPlatform::places_windows() const {
    main_thread_.check("GtkPlatform::places_windows");
#ifdef GDK_WINDOWING_WAYLAND
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_WAYLAND_DISPLAY(display)) return false;
#endif
    return true;
}

bool GtkPlatform::is_single_instance() const {
    main_thread_.check("GtkPlatform::is_single_instance");
    // Registered, but without a bus connection GApplication runs as a
    // plain, non-unique process: no later launch can find it.
    if (!started_ || !application_) return true;
    return g_application_get_dbus_connection(G_APPLICATION(application_.get())) != nullptr;
}

}  // namespace zarn::platform::gtk
