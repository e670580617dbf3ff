#pragma once
// Reads an image file that page script names, trusting nothing about it: it
// must be a regular file (no directory, device or pipe, which could block or
// never end), at most kMaxImageFileBytes long, and start with a PNG or JPEG
// signature. Only then is the rest read. Refusals name the path and the
// reason and never quote the file's content. Blocking file I/O; any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/core/result.h"

namespace zarn::image {

inline constexpr std::uint64_t kMaxImageFileBytes = 64ull * 1024 * 1024;

// The whole file's bytes.
Result<std::vector<std::uint8_t>> read_image_file(const std::string& path);

}  // namespace zarn::image
