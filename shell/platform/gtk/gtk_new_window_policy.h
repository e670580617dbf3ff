#pragma once
// The web view never opens a second window. A page asks for one in two ways,
// and both end here: a navigation that wants a new browsing context (an
// anchor with target="_blank" that no script handled, a form with that
// target) arrives as a new-window policy decision, which is ignored;
// window.open skips the policy step and arrives as the web view's "create"
// request, which is answered with no view. Either way the request is
// reported once, with the address asked for (the engine's canonical URL),
// to the handler, which decides whether the address leaves the program.
//
// Which frame asked: the engine's request names the address and the target,
// never the frame it came from, so the frame is learnt from the user. A
// request follows a press (a mouse button or a key) in the view within a
// few seconds, one press for one request, as a browser's pop-up rule does;
// a script in the bridge's isolated world reports which frame each press
// went to, with that frame's own address (user_activation.js). A request
// is reported with the frame and address of the press that let it through;
// one with no press before it, or whose press no frame claimed (a frame
// without our scripts), is reported with an unknown frame. A request the
// handler does not take is logged as dropped (G_MESSAGES_DEBUG=zarn).
//
// The engine's own pop-up blocker is turned off for the view, because it
// also refuses a window.open that runs when an answer arrives after the
// click (the external-link script's fallback, after the link-opening
// service refused the address); with it off, every request reaches this
// rule.
//
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

#include <functional>

#include "shell/platform/new_window_request.h"

namespace zarn::platform::gtk {

// Returns whether the address was taken.
using NewWindowHandler = std::function<bool(const NewWindowRequest& request)>;

// How long a press in the view lets one new-window request through.
inline constexpr gint64 kUserActivationMicroseconds = 5 * G_USEC_PER_SEC;

// Sets the policy up on `view`, whose user content manager gets the press
// reporter. The handler is kept with the view and freed with it. An empty
// handler still refuses every new window.
void install_new_window_policy(WebKitWebView* view, NewWindowHandler on_request);

}  // namespace zarn::platform::gtk
