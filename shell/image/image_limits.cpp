/*
 * Tests image dimensions against a side limit and a byte limit, once as a bare yes or no and once
 * as a byte count or a worded refusal. Both functions spell out the same conditions, so a change
 * to one belongs in the other too.
 */
#include "shell/image/image_limits.h"

#include <string>

namespace zarn::image {

bool within_image_limits(std::uint64_t width, std::uint64_t height) noexcept {
    // The side tests short-circuit the product, so huge inputs cannot wrap it.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height * 4 <= kMaxImageBytes;
}

Result<std::size_t> rgba_byte_count(std::uint64_t width, std::uint64_t height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) return make_error("image size " + size + " is empty");
    if (width > kMaxImageSide || height > kMaxImageSide) {
        return make_error("image size " + size + " is too large: each side may be at most " +
                          std::to_string(kMaxImageSide) + " pixels");
    }
    // Both sides are at most 2^14 here, so the product fits easily.
    std::uint64_t bytes = width * height * 4;
    // 8192x8192 gives exactly 256 MiB and passes; 16384x16384 gives 1 GiB and is refused although
    // each side is allowed.
    if (bytes > kMaxImageBytes) {
        return make_error("image size " + size + " is too large: at most " +
                          std::to_string(kMaxImageBytes / (1024 * 1024)) + " MiB of RGBA pixels");
    }
    return static_cast<std::size_t>(bytes);
}

}  // namespace zarn::image
