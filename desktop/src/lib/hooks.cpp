#include "desktop/src/lib/hooks.h"

#include <iostream>

#include "shell/app/fatal.h"

#include "zarn_desktop_scripts.h"

namespace zarn::desktop {

std::string redirect_script(std::string_view hosted_app_url) {
    return "window.location.replace('" + std::string(hosted_app_url) + "');";
}

namespace {

// Said once, when the program starts: the set-up hook runs once a process.
void warn_if_not_single_instance(app::App& app) {
    if (app.platform().is_single_instance()) return;
    std::cerr << "Could not register as the single instance (no usable session bus): "
                 "another launch starts another process, and closing the window quits this one\n";
}

}  // namespace

app::SetupHook make_setup_hook(std::string hosted_app_url, SaveWindowStates save_states) {
    return [hosted_app_url = std::move(hosted_app_url),
            save_states = std::move(save_states)](app::App& app) -> Result<void> {
        auto window = app.get_window(kMainWindowLabel);
        if (!window) app::fatal_stop("expected the window \"main\" with its web view, but there is none");
        warn_if_not_single_instance(app);
        Reopening reopening{[&app] { return app.platform().is_single_instance(); }, [&app] { app.platform().quit(); }};
        window->on_window_event(CloseHandler(window, save_states, std::move(reopening)));
        // replace(), not assign(): the loading screen leaves the history, so
        // Back never returns to it.
        return window->evaluate_script(redirect_script(hosted_app_url));
    };
}

namespace {

// The schemes whose pages receive the external-link script, compared byte
// for byte with the part of the address before its first ":".
bool receives_page_script(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view scheme = url.substr(0, colon);
    return scheme == "http" || scheme == "https" || scheme == app::kLocalScheme;
}

}  // namespace

void page_load_hook(app::Window& window, const platform::PageLoad& load) {
    if (load.stage != platform::PageLoadStage::Finished || !receives_page_script(load.url)) return;
    (void)window.evaluate_script(std::string(scripts::external_link_script()));
}

void run_event_hook(app::App& app, const app::RunEvent& event) {
    if (!std::holds_alternative<app::ReopenEvent>(event)) return;
    auto window = app.get_window(kMainWindowLabel);
    if (!window) return;
    // Shown and focused even when already visible; failures change nothing.
    (void)window->show();
    (void)window->focus();
}

}  // namespace zarn::desktop
