#pragma once
// Reading a page command's arguments, with the messages pages receive when
// an argument is missing or of the wrong kind:
//   "invalid args `<key>` for command `<command>`: <reason>".
// Plain functions of the call; any thread may use them.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app/command_call.h"
#include "shell/core/result.h"

namespace zarn::app {

// The whole argument error for `key` of `command` with its reason.
std::string invalid_args_message(const std::string& key, const std::string& command, const std::string& reason);

// How an argument error names a value of an unexpected kind: "null",
// "integer `5`", "sequence", "map", ...
std::string describe_json_value(const nlohmann::json& value);

// The string argument `key`, which must be present.
Result<std::string> required_string_argument(const CommandCall& call, const std::string& command,
                                             const std::string& key);

// The string argument `key`, which may be absent or null (no value).
Result<std::optional<std::string>> optional_string_argument(const CommandCall& call, const std::string& command,
                                                            const std::string& key);

}  // namespace zarn::app
