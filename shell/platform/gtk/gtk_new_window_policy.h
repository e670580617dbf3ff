#pragma once
// The web view never opens a second window. A page asks for one in two ways,
// and both end here: a navigation that wants a new browsing context (an
// anchor with target="_blank" that no script handled) arrives as a
// new-window policy decision, which is ignored; window.open skips the policy
// step and arrives as the web view's "create" request, which is answered
// with no view. Either way the requested address is reported once, as the
// engine's canonical URL, to the handler. Main-thread only, like the view.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace zarn::platform::gtk {

using NewWindowHandler = std::function<void(const std::string& url)>;

// Connects the two signals on `view`. The handler is copied into the
// connection and freed with it, so it lives exactly as long as the view's
// signal can fire. An empty handler still refuses every new window.
void install_new_window_policy(WebKitWebView* view, NewWindowHandler on_request);

}  // namespace zarn::platform::gtk
