#pragma once
// Colours as the configuration writes them: "#rgb", "#rgba", "#rrggbb" or
// "#rrggbbaa", hex digits in either case.

#include <optional>
#include <string_view>

#include "shell/platform/window_options.h"

namespace zarn::app {

// None when `text` is not one of those forms.
std::optional<platform::Rgba> parse_hex_color(std::string_view text);

}  // namespace zarn::app
