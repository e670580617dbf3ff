#include "shell/platform/gtk/gtk_default_handler.h"

#include <gtk/gtk.h>

#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {

Result<void> launch_default_handler(const std::string& uri) {
    GdkDisplay* display = gdk_display_get_default();
    GObjectPtr<GdkAppLaunchContext> context;
    if (display) context = GObjectPtr<GdkAppLaunchContext>::adopt(gdk_display_get_app_launch_context(display));
    ErrorPtr error;
    const gboolean launched = g_app_info_launch_default_for_uri(
        uri.c_str(), context ? G_APP_LAUNCH_CONTEXT(context.get()) : nullptr, error.out());
    debug_log([&] {
        return std::string("default handler launch: ") + (launched ? "started" : "failed: ") +
               (error ? error->message : "");
    });
    if (launched) return success();
    // GIO's own words can be as bare as "Operation not supported": the
    // message names the scheme the desktop had no way to open.
    g_autofree char* scheme = g_uri_parse_scheme(uri.c_str());
    return make_error(std::string("no default handler could open the ") + (scheme ? scheme : "") + ": address (" +
                      (error ? error->message : "no reason given") + ")");
}

}  // namespace zarn::platform::gtk
