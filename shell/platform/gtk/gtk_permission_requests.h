#pragma once
// Every permission a page of the view asks for (the engine's
// "permission-request": a sensor, a device, a browser feature) is put to
// the shell as a neutral PermissionRequest and answered with its decision,
// never with the engine's own default, which for some kinds grants without
// asking anyone. A kind the backend does not know is denied without asking.
// The Permissions API's queries get the same answers, so a page that asks
// first learns what it would get.
//
// The origin reported is the engine's serialization of the top-level
// page's origin: the engine's requests do not name the frame that asks.
// Notification requests are the exception. The engine keeps that
// permission per origin of the asking frame, so granting a frame's request
// because of the page around it could give notifications to a frame of
// another origin. They are reported without an origin, and so denied. The
// origins the shell grants notifications are granted before they ask
// instead (see gtk_desktop_notifications.h), by exact origin, and a
// document that already holds the permission is answered by a page script
// without asking the engine, which would ask the view again.
//
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

#include <functional>

#include "shell/platform/permission_request.h"

namespace zarn::platform::gtk {

using PermissionHandler = std::function<bool(const PermissionRequest&)>;

// Answers `view`'s requests with `decide`, kept with the view and freed
// with it; without one, everything is denied.
void install_permission_policy(WebKitWebView* view, PermissionHandler decide);

}  // namespace zarn::platform::gtk
