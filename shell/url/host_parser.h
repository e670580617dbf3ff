#pragma once
// The host parser as the URL parser calls it, on text already known to be
// well-formed UTF-8 (the public parse_host repairs its input first).

#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::url {

Result<std::string> parse_host_utf8(std::string_view input, bool is_opaque);

}  // namespace zarn::url
