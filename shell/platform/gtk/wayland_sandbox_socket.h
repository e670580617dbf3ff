#pragma once
// The page sandbox and the Wayland display. The engine mounts the display's
// socket into its sandbox as $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY, which is
// right for a name such as "wayland-0" but not for an absolute
// WAYLAND_DISPLAY (a socket anywhere, as nested and test compositors hand
// out): the page process then finds no display and the engine aborts the
// program. This mounts such a socket at its own path instead. Main-thread
// only, before the first web process starts.

#include <webkit2/webkit2.h>

#include "shell/core/result.h"

namespace zarn::platform::gtk {

// Nothing to do off Wayland or for a display named relative to the runtime
// folder. An error, with a message for the user, when the socket is a
// place the sandbox may not mount (under /proc, /sys or /dev).
Result<void> let_sandbox_reach_wayland_display(WebKitWebContext* context);

}  // namespace zarn::platform::gtk
