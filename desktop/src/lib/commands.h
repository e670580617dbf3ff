#pragma once
// The program's own page commands, `greet` and `reload_webview`. Names are
// compared byte for byte; any other name is left to the bridge, which
// answers "Command <name> not found".

#include "shell/app/app.h"
#include "shell/app/command_call.h"

namespace zarn::desktop {

// Runs a known command and answers the call; returns false, leaving the
// call untouched, for any other name.
bool dispatch_command(app::App& app, app::CommandCall& call);

// The name of the language the native side is written in, as the greeting
// says it.
inline constexpr const char* kNativeLanguage = "C++";

}  // namespace zarn::desktop
