#pragma once
// Plain geometry values that cross the platform interface. Physical values
// are device pixels; logical values are points (physical / scale factor).

#include <cstdint>
#include <string>

namespace zarn::platform {

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PhysicalPosition&) const = default;
};

struct Monitor {
    std::string name;
    PhysicalPosition position;  // whole area, desktop coordinates
    PhysicalSize size;          // whole area
    double scale_factor = 1.0;
};

}  // namespace zarn::platform
