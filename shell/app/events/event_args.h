#pragma once
// Reading the event service's arguments: event names and targets, with the
// bridge's one wording for arguments it cannot use (see command_args.h).
// Any thread.

#include <optional>
#include <string>
#include <string_view>

#include "shell/app/command_call.h"
#include "shell/app/events/event_target.h"
#include "shell/core/result.h"

namespace zarn::app {

// Names that begin with this are the shell's own; pages may listen to
// them but not emit them.
inline constexpr std::string_view kShellEventPrefix = "zarn://";

// Non-empty, and only ASCII letters, digits and '-', '/', ':', '_'.
bool is_valid_event_name(std::string_view name);

// The required event name `key`.
Result<std::string> event_name_arg(const CommandCall& call, std::string_view command, std::string_view key);

// The event target `key`: a label (any window or web view of that label),
// or {kind: "Any" | "AnyLabel" | "App" | "Window" | "Webview", label}, the
// labelled kinds with a non-empty label. Absent or null gives `fallback`
// when there is one and is refused as missing otherwise.
Result<EventTarget> event_target_arg(const CommandCall& call, std::string_view command, std::string_view key,
                                     std::optional<EventTarget> fallback);

}  // namespace zarn::app
