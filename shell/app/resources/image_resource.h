#pragma once
// An image that page script created (`image|new`, `from_bytes`,
// `from_path`): straight RGBA, 4 bytes a pixel, rows top to bottom. Menu
// items take these as icons.

#include <cstdint>
#include <vector>

#include "shell/app/resources/resource_table.h"

namespace zarn::app {

class ImageResource : public Resource {
public:
    ImageResource(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba)
        : width_(width), height_(height), rgba_(std::move(rgba)) {}

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace zarn::app
