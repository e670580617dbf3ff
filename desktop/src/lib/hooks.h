#pragma once
// The program's hooks into the window shell. None keeps state.

#include "shell/app/app.h"

namespace zarn::desktop {

// Runs once when the loop is ready and the configured windows exist.
Result<void> setup_hook(app::App& app);

// Sees every page load of every web view.
void page_load_hook(app::Window& window, const platform::PageLoad& load);

// Sees every application event; re-open shows and focuses the main window.
void run_event_hook(app::App& app, const app::RunEvent& event);

inline constexpr const char* kMainWindowLabel = "main";

}  // namespace zarn::desktop
