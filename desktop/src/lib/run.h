#pragma once
// The program's one public operation: assembles the application from its
// services, hooks and command table, builds it from the compiled-in
// description and runs the event loop. Never returns.

#include "desktop/src/lib/build_settings.h"

namespace zarn::desktop {

[[noreturn]] void run(const BuildSettings& settings);

}  // namespace zarn::desktop
