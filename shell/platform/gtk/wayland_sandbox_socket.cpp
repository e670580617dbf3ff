#include "shell/platform/gtk/wayland_sandbox_socket.h"

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <array>
#include <string>
#include <string_view>

namespace zarn::platform::gtk {
namespace {

// Folders whose contents the engine refuses to mount into its sandbox.
bool under_unmountable_folder(std::string_view path) {
    constexpr std::array<std::string_view, 3> kFolders = {"/proc/", "/sys/", "/dev/"};
    for (std::string_view folder : kFolders) {
        if (path.substr(0, folder.size()) == folder) return true;
    }
    return false;
}

}  // namespace

Result<void> let_sandbox_reach_wayland_display(WebKitWebContext* context) {
#ifdef GDK_WINDOWING_WAYLAND
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_WAYLAND_DISPLAY(display)) return success();
    const char* name = g_getenv("WAYLAND_DISPLAY");
    if (!name || !g_path_is_absolute(name)) return success();
    const std::string socket(name);
    if (under_unmountable_folder(socket))
        return make_error("the page sandbox cannot reach the Wayland display at " + socket +
                          ": put its socket in $XDG_RUNTIME_DIR or another folder outside /proc, /sys and /dev");
    // Read-only is enough: connecting to a socket does not write to the
    // file system.
    webkit_web_context_add_path_to_sandbox(context, socket.c_str(), TRUE);
#else
    (void)context;
#endif
    return success();
}

}  // namespace zarn::platform::gtk
