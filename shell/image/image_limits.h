#pragma once
// How large an image page script may create or decode. The bounds keep a
// single call from asking for gigabytes: each side at most 16384 pixels and
// the RGBA bytes at most 256 MiB. Any thread.

#include <cstddef>
#include <cstdint>

#include "shell/core/result.h"

namespace zarn::image {

inline constexpr std::uint64_t kMaxImageSide = 16384;
inline constexpr std::uint64_t kMaxImageBytes = 256ull * 1024 * 1024;

// The byte count of a straight RGBA image of `width` x `height` pixels, or
// the refusal of an empty or oversized one. Computed without overflow for
// any inputs.
Result<std::size_t> rgba_byte_count(std::uint64_t width, std::uint64_t height);

// The same test without a message, for C callbacks that must not allocate.
bool within_image_limits(std::uint64_t width, std::uint64_t height) noexcept;

}  // namespace zarn::image
