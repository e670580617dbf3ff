#pragma once
// Decodes a PNG or JPEG image, given as its file bytes, into straight RGBA
// (4 bytes a pixel, rows top to bottom, no padding). The format is taken
// from the signature and only that format's decoder runs; images beyond
// image_limits.h are refused before their pixels are allocated. Any thread.

#include <cstdint>
#include <span>

#include "shell/core/result.h"
#include "shell/core/rgba_image.h"

namespace zarn::image {

using DecodedImage = RgbaImage;

Result<DecodedImage> decode_image(std::span<const std::uint8_t> bytes);

}  // namespace zarn::image
