#include "shell/image/image_decoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <string>

#include "shell/image/image_format.h"
#include "shell/image/image_limits.h"

namespace zarn::image {
namespace {

// What the loader announced before it allocated the pixels.
struct AnnouncedSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool too_large = false;
};

// Runs inside gdk_pixbuf_loader_write when the header has been read. For an
// image over the limits it asks for a size of zero, on which the PNG and
// JPEG decoders stop before they allocate any pixels; decode_image then
// refuses the image by the size it announced.
void on_size_prepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) noexcept {
    auto* announced = static_cast<AnnouncedSize*>(data);
    announced->width = width > 0 ? static_cast<std::uint64_t>(width) : 0;
    announced->height = height > 0 ? static_cast<std::uint64_t>(height) : 0;
    if (!within_image_limits(announced->width, announced->height)) {
        announced->too_large = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

Result<DecodedImage> to_rgba(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
        (channels != 3 && channels != 4) || width <= 0 || height <= 0) {
        return make_error("the decoded image has a pixel layout this program does not read");
    }
    auto count = rgba_byte_count(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    if (!count) return std::move(count).error();

    DecodedImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    image.rgba.resize(*count);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < height; ++y) {
        const guint8* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowstride);
        for (int x = 0; x < width; ++x, out += 4) {
            const guint8* pixel = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
            out[0] = pixel[0];
            out[1] = pixel[1];
            out[2] = pixel[2];
            out[3] = channels == 4 ? pixel[3] : 0xFF;
        }
    }
    return image;
}

}  // namespace

Result<DecodedImage> decode_image(std::span<const std::uint8_t> bytes) {
    auto format = sniff_image_format(bytes);
    if (!format) return std::move(format).error();
    const std::string name(image_format_name(*format));

    AnnouncedSize announced;  // outlives the loader that reports into it
    g_autoptr(GError) error = nullptr;
    g_autoptr(GdkPixbufLoader) loader =
        gdk_pixbuf_loader_new_with_type(*format == ImageFormat::png ? "png" : "jpeg", &error);
    if (!loader) return make_error("cannot decode " + name + " images here: " + error->message);
    g_signal_connect(loader, "size-prepared", G_CALLBACK(on_size_prepared), &announced);

    // Fed in chunks so that an image announced as too large is dropped right
    // after its header rather than decoded to the end.
    constexpr std::size_t kChunkBytes = 64 * 1024;
    bool written = true;
    for (std::size_t offset = 0; written && !announced.too_large && offset < bytes.size(); offset += kChunkBytes) {
        const std::size_t length = std::min(kChunkBytes, bytes.size() - offset);
        written = gdk_pixbuf_loader_write(loader, bytes.data() + offset, length, &error);
    }
    // The loader must be closed whether or not the data was good.
    g_autoptr(GError) close_error = nullptr;
    bool closed = gdk_pixbuf_loader_close(loader, written ? &close_error : nullptr);
    if (announced.too_large) {
        auto refusal = rgba_byte_count(announced.width, announced.height);
        return refusal ? make_error("image is too large") : std::move(refusal).error();
    }
    if (!written || !closed) {
        const GError* cause = error ? error : close_error;
        return make_error("cannot decode the " + name + " image: " + (cause ? cause->message : "invalid data"));
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);  // owned by the loader
    if (!pixbuf) return make_error("cannot decode the " + name + " image: no picture in the data");
    return to_rgba(pixbuf);
}

}  // namespace zarn::image
