#pragma once
// A picture as plain values: straight (not premultiplied) RGBA, 4 bytes a
// pixel, rows top to bottom with no padding. Menu icons and the default
// window icon cross the platform interface in this form.

#include <cstdint>
#include <vector>

namespace zarn::platform {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace zarn::platform
