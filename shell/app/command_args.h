#pragma once
// Reading a page command's arguments, with the bridge's one wording for an
// argument it cannot use:
//
//   invalid args `<key>` for command `<command>`: <detail>
//
// where the detail names what was found and what was expected, as in
// "invalid type: integer `5`, expected a string". Any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/app/command_call.h"
#include "shell/core/result.h"

namespace zarn::app {

std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view detail);

// "invalid args `<key>` for command `<command>`: command <command> missing
// required key <key>".
std::string missing_arg_text(std::string_view key, std::string_view command);

// The argument `key` as the page sent it, null when absent; refused when the
// call carried raw bytes instead of JSON arguments.
Result<const nlohmann::json*> find_arg(const CommandCall& call, std::string_view command, std::string_view key);

// The argument `key`, refused when absent or null.
Result<const nlohmann::json*> required_arg(const CommandCall& call, std::string_view command, std::string_view key);

// How the reader names a value it did not expect: "null", "integer `5`",
// "string \"x\"", "sequence", "map", ...
std::string describe_json_value(const nlohmann::json& value);

// The required string argument `key`. `expected` completes the type error,
// e.g. "a string".
Result<std::string> required_string_arg(const CommandCall& call, std::string_view command, std::string_view key,
                                        std::string_view expected = "a string");

// The optional string argument `key`: absent or null gives nothing.
Result<std::optional<std::string>> optional_string_arg(const CommandCall& call, std::string_view command,
                                                       std::string_view key);

// The optional unsigned 32-bit argument `key`: absent or null gives nothing.
Result<std::optional<std::uint32_t>> optional_u32_arg(const CommandCall& call, std::string_view command,
                                                      std::string_view key);

// The required unsigned 32-bit argument `key` (a resource id, say); null
// counts as missing.
Result<std::uint32_t> required_u32_arg(const CommandCall& call, std::string_view command, std::string_view key);

// Boolean arguments: absent or null is nothing (optional) or missing (required).
Result<std::optional<bool>> optional_bool_arg(const CommandCall& call, std::string_view command, std::string_view key);
Result<bool> required_bool_arg(const CommandCall& call, std::string_view command, std::string_view key);

// The required number argument `key`, integer or not; null counts as
// missing. A number too large for a double is refused as not finite.
Result<double> required_f64_arg(const CommandCall& call, std::string_view command, std::string_view key);

}  // namespace zarn::app
