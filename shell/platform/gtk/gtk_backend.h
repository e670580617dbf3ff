#pragma once
// Creates the GTK 3 + WebKitGTK backend. Callers see only the platform
// interface; no toolkit header leaks through this one.

#include <memory>

#include "shell/platform/platform.h"

namespace zarn::platform::gtk {

std::unique_ptr<Platform> make_gtk_platform();

}  // namespace zarn::platform::gtk
