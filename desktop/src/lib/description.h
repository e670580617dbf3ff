#pragma once
// Materialises the compiled-in application description: configuration,
// local pages, default window icon, package information, permission table
// and page-library scripts. Runs once, on the context-creation thread.

#include "shell/app/app_description.h"
#include "shell/core/result.h"

namespace zarn::desktop {

Result<app::AppDescription> build_description();

}  // namespace zarn::desktop
