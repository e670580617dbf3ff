#pragma once
// Reading a page command's array arguments (a list of paths, the bytes of
// an image), with the same wording as command_args.h. A wrong element is
// named by its index:
//
//   invalid args `paths` for command `join`: invalid type: integer `5` at index 1, expected a string
//
// Any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app/command_call.h"
#include "shell/core/result.h"

namespace zarn::app {

// The required array of strings `key`; null counts as missing.
Result<std::vector<std::string>> required_string_array_arg(const CommandCall& call, std::string_view command,
                                                           std::string_view key);

// The required array of bytes `key`: integers from 0 to 255; null counts as
// missing.
Result<std::vector<std::uint8_t>> required_byte_array_arg(const CommandCall& call, std::string_view command,
                                                          std::string_view key);

}  // namespace zarn::app
