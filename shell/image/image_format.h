#pragma once
// The image formats page script may hand over, told apart by their leading
// bytes (the web's image signatures) rather than by any name or type the
// caller claims. Any thread.

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::image {

enum class ImageFormat { png, jpeg };

// Enough leading bytes to tell every format here apart.
inline constexpr std::size_t kImageSignatureBytes = 8;

// The format whose signature `bytes` starts with, or the refusal
// "unsupported image format: expected PNG or JPEG". The message never
// quotes the bytes.
Result<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes);

std::string_view image_format_name(ImageFormat format);

}  // namespace zarn::image
