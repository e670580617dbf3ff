#pragma once
// A picture as plain values: straight (not premultiplied) RGBA, 4 bytes a
// pixel, rows top to bottom with no padding. Decoded images, menu icons and
// the default window icon take this form.

#include <cstdint>
#include <vector>

namespace zarn {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace zarn
