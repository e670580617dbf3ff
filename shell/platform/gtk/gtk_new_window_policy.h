#pragma once
// The web view never opens a second window. A page asks for one in two ways,
// and both end here: a navigation that wants a new browsing context (an
// anchor with target="_blank" that no script handled, a form with that
// target) arrives as a new-window policy decision, which is ignored;
// window.open skips the policy step and arrives as the web view's "create"
// request, which is answered with no view. Either way the requested address
// is reported once, as the engine's canonical URL, to the handler.
//
// Which requests are reported follows the user, as a browser's pop-up rule
// does: one that the engine marks as a user gesture, or the first one after
// a mouse button or key press in the view, within a few seconds of it. The
// engine's own pop-up blocker is turned off for the view, because it also
// refuses a window.open that runs when an answer arrives after the click
// (the external-link script's fallback, after the link-opening service
// refused the address); with it off, every request reaches this rule.
//
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace zarn::platform::gtk {

using NewWindowHandler = std::function<void(const std::string& url)>;

// How long a press in the view lets one new-window request through.
inline constexpr gint64 kUserActivationMicroseconds = 5 * G_USEC_PER_SEC;

// Sets the policy up on `view`. The handler is kept with the view and freed
// with it. An empty handler still refuses every new window.
void install_new_window_policy(WebKitWebView* view, NewWindowHandler on_request);

}  // namespace zarn::platform::gtk
