#pragma once
// Brotli compression of one embedded file, at the highest quality: the
// build pays the time once and the executable carries the smallest stream.

#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/core/result.h"

namespace zarn::embed {

Result<std::vector<std::uint8_t>> brotli_compress(std::string_view bytes);

}  // namespace zarn::embed
