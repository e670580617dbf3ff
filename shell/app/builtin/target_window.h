#pragma once
// The window a page command acts on. Window and web-view commands take an
// optional argument "label"; without it they act on the calling window.
//
// A named window must be covered by the grants that admitted the call, not
// only the caller: a page allowed to ask about its own window may not ask
// about (or change) a window its capability does not name. Main thread only.

#include <memory>
#include <string_view>

#include "shell/app/command_call.h"
#include "shell/core/result.h"

namespace zarn::app {

class App;
class Window;

// The window named by the argument "label", or the caller's when there is
// none. Refused, in this order: a label that is not a string (the argument
// wording of command_args.h, naming `command`); a label the call's grants
// do not cover ("Command <key> not allowed by ACL for window <label>"); a
// label no window bears ("window not found").
Result<std::shared_ptr<Window>> target_window(App& app, const CommandCall& call, std::string_view command);

}  // namespace zarn::app
