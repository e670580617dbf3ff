#include "shell/image/image_format.h"

#include <algorithm>

#include "shell/assets/mime_sniff.h"

namespace zarn::image {

Result<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes) {
    // The page server's sniffer already knows the image signatures; only
    // the head of the data matters to it.
    std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), kImageSignatureBytes));
    std::string_view type = assets::sniff_unknown_mime_type(head, assets::SniffScriptable::no);
    if (type == "image/png") return ImageFormat::png;
    if (type == "image/jpeg") return ImageFormat::jpeg;
    return make_error("unsupported image format: expected PNG or JPEG");
}

std::string_view image_format_name(ImageFormat format) { return format == ImageFormat::png ? "PNG" : "JPEG"; }

}  // namespace zarn::image
