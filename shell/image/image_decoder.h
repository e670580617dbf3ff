#pragma once
// Decodes a PNG or JPEG image, given as its file bytes, into straight RGBA
// (4 bytes a pixel, rows top to bottom, no padding). The format is taken
// from the signature and only that format's decoder runs; images beyond
// image_limits.h are refused before their pixels are allocated. Any thread.

#include <cstdint>
#include <span>
#include <vector>

#include "shell/core/result.h"

namespace zarn::image {

struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

Result<DecodedImage> decode_image(std::span<const std::uint8_t> bytes);

}  // namespace zarn::image
