#pragma once
// The window shell's built-in services, in the order they are set up: path,
// event, window, webview, app, resources, image, menu.

#include <memory>
#include <vector>

#include "shell/app/service.h"

namespace zarn::app {

std::vector<std::unique_ptr<Service>> make_builtin_services();

}  // namespace zarn::app
