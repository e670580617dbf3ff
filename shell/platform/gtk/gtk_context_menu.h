#pragma once
// The web view's context menu: the engine's own, with the items this
// program has no use for taken out (context_menu_trimming.h), and on a link
// that the desktop's opener handles, "Open Link in Browser" on top. Choosing
// it reports the link's address, as the engine gives it, to the handler;
// the backend opens nothing itself. Spelling suggestions, which the engine
// adds to the menu of a misspelled word, are left as they are.
//
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace zarn::platform::gtk {

using OpenLinkHandler = std::function<void(const std::string& url)>;

inline constexpr const char* kOpenLinkInBrowserLabel = "Open Link in Browser";

// Sets the menu up on `view`. The handler is kept with the view and freed
// with it; an empty one still trims the menu, and offers no link item.
void install_context_menu(WebKitWebView* view, OpenLinkHandler on_open_link);

}  // namespace zarn::platform::gtk
