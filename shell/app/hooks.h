#pragma once
// The program's hooks, as the shell calls them.

#include <functional>

#include "shell/app/command_call.h"
#include "shell/app/run_event.h"
#include "shell/core/result.h"
#include "shell/platform/window_events.h"

namespace zarn::app {

class App;
class Window;

// Called for every page-load event of every web view, before the services'.
using PageLoadHook = std::function<void(Window&, const platform::PageLoad&)>;
// Called once when the loop is ready and the configured windows exist.
using SetupHook = std::function<Result<void>(App&)>;
// Receives every page call not addressed to a service; returns whether it
// knew the command (and then has answered or will answer it).
using CommandHandler = std::function<bool(App&, CommandCall&)>;
// Sees every application event after the services' own hooks.
using RunEventHook = std::function<void(App&, const RunEvent&)>;

}  // namespace zarn::app
