#pragma once
// The zoom-state file: one JSON object from window label to zoom level,
// 1.0 for 100%, for example
//
//   {
//     "main": 1.25
//   }
//
// Reading is all-or-nothing, like the window-state file's: text that is no
// JSON object, a level that is not a number, or one outside 50% to 300%
// rejects the whole file. A level between steps is read as the nearest
// step. Pure functions, any thread.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::services {

using ZoomLevels = std::map<std::string, double, std::less<>>;

// Larger text is no zoom-state file this program wrote.
inline constexpr std::size_t kMaxZoomFileBytes = 64 * 1024;

Result<ZoomLevels> parse_zoom_file(std::string_view text);

// The file's text for `levels`, labels in order, with no final newline.
std::string write_zoom_file(const ZoomLevels& levels);

}  // namespace zarn::services
