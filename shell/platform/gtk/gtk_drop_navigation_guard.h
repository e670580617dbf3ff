#pragma once
// A drop never takes the web view away from its page. When a page does not
// take what is dropped on it, the engine loads the dropped address in the
// main frame: a file's file:// address, a link's site. That load is the one
// main-frame navigation that follows a drop on the view, of the engine's
// "other" kind, not a redirect and with no user gesture; it is ignored (and
// logged under G_MESSAGES_DEBUG=zarn). The page's own handling of the drop
// (its drop events, an editable field taking text) is untouched.
//
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

namespace zarn::platform::gtk {

// How long after a drop the engine's load of the dropped address may come.
inline constexpr gint64 kDropLoadMicroseconds = 2 * G_USEC_PER_SEC;

void install_drop_navigation_guard(WebKitWebView* view);

}  // namespace zarn::platform::gtk
