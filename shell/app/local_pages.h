#pragma once
// Serves the application's embedded local pages under the local scheme.

#include <string>

#include "shell/platform/platform.h"

namespace zarn::app {

class App;

platform::SchemeResponse serve_local_page(const App& app, const std::string& uri);

}  // namespace zarn::app
