#pragma once
// The program's hooks into the window shell. None keeps state of its own;
// the set-up hook's closure holds only its build settings.

#include <string>
#include <string_view>

#include "desktop/src/lib/close_handler.h"
#include "shell/app/app.h"

namespace zarn::desktop {

inline constexpr const char* kMainWindowLabel = "main";

// "window.location.replace('<address>');" with the address verbatim. The
// build accepts only an https origin, so it cannot leave its quotes.
std::string redirect_script(std::string_view hosted_app_url);

// The set-up hook: runs once when the loop is ready and the configured
// windows exist. Attaches the close handler to the main window, then sends
// its web view to the hosted application; a redirect that cannot be
// delivered is the hook's failure. No main window is a fatal stop.
app::SetupHook make_setup_hook(std::string hosted_app_url, SaveWindowStates save_states);

// Sees every page load of every web view. When a page has finished loading
// over http, https or the local-page scheme, evaluates the external-link
// script (src/lib/external_link_script.js) in it: external links and
// window.open go to the link-opening service, and Ctrl+R or Cmd+R reloads.
// The script installs itself once per document, so a second evaluation in
// the same document changes nothing; a failed evaluation is ignored.
void page_load_hook(app::Window& window, const platform::PageLoad& load);

// Sees every application event; re-open shows and focuses the main window.
void run_event_hook(app::App& app, const app::RunEvent& event);

}  // namespace zarn::desktop
