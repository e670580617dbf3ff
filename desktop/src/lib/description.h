#pragma once
// Materialises the compiled-in application description: configuration,
// local pages, default window icon, package information, permission table
// and page-library scripts. Runs once, on the context-creation thread.

#include <string>
#include <vector>

#include "desktop/src/lib/build_settings.h"
#include "shell/app/app_description.h"
#include "shell/core/result.h"

namespace zarn::desktop {

Result<app::AppDescription> build_description(const BuildSettings& settings);

// The loading screen's background (its --background token in src/styles.css),
// light and dark; the window shows it until the loading screen has drawn.
inline constexpr platform::ThemedColor kLoadingScreenBackground{
    .light = {255, 255, 255, 255},  // hsl(0 0% 100%)
    .dark = {10, 10, 10, 255},      // hsl(0 0% 3.9%)
};

// The page-library scripts, in the order pages receive them: the shell's
// page API, the link-opening API, the window-state API.
std::vector<std::string> page_library_scripts();

}  // namespace zarn::desktop
