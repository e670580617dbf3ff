#include "desktop/src/lib/hooks.h"

namespace zarn::desktop {

Result<void> setup_hook(app::App& /*app*/) { return success(); }

void page_load_hook(app::Window& /*window*/, const platform::PageLoad& /*load*/) {}

void run_event_hook(app::App& app, const app::RunEvent& event) {
    if (!std::holds_alternative<app::ReopenEvent>(event)) return;
    auto window = app.get_window(kMainWindowLabel);
    if (!window) return;
    // Shown and focused even when already visible; failures change nothing.
    (void)window->show();
    (void)window->focus();
}

}  // namespace zarn::desktop
