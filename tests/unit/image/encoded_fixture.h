#pragma once
// Small PNG and JPEG files made in the test with gdk-pixbuf's encoders, from
// pixels the test chooses, so that each case shows what went in.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarn::testing {

enum class Alpha { kept, dropped };

// A width x height image whose pixel (x, y) is (10 x, 20 y, 7 (x + y),
// 255 - x) and encoded as `type` ("png" or "jpeg"; JPEG drops the alpha).
inline std::vector<std::uint8_t> encode_test_image(const char* type, int width, int height, Alpha alpha = Alpha::kept) {
    const bool has_alpha = alpha == Alpha::kept;
    g_autoptr(GdkPixbuf) pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, has_alpha, 8, width, height);
    if (!pixbuf) throw std::runtime_error("cannot make a test image");
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            guint8* p = pixels + y * rowstride + x * channels;
            p[0] = static_cast<guint8>(10 * x);
            p[1] = static_cast<guint8>(20 * y);
            p[2] = static_cast<guint8>(7 * (x + y));
            if (has_alpha) p[3] = static_cast<guint8>(255 - x);
        }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    g_autoptr(GError) error = nullptr;
    if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, &error, nullptr))
        throw std::runtime_error(std::string("cannot encode a test image: ") + error->message);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    g_free(buffer);
    return bytes;
}

// The RGBA pixels encode_test_image started from (alpha 255 when dropped).
inline std::vector<std::uint8_t> test_image_rgba(int width, int height, Alpha alpha = Alpha::kept) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.push_back(static_cast<std::uint8_t>(10 * x));
            rgba.push_back(static_cast<std::uint8_t>(20 * y));
            rgba.push_back(static_cast<std::uint8_t>(7 * (x + y)));
            rgba.push_back(alpha == Alpha::kept ? static_cast<std::uint8_t>(255 - x) : 255);
        }
    }
    return rgba;
}

}  // namespace zarn::testing
