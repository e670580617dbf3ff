#include "shell/platform/gtk/gtk_pixbuf.h"

#include <cstddef>

namespace zarn::platform::gtk {

GObjectPtr<GdkPixbuf> pixbuf_of(const RgbaImage& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    if (image.width == 0 || image.height == 0 || image.width > G_MAXINT / 4 || image.height > G_MAXINT ||
        image.rgba.size() < stride * image.height)
        return {};
    // The bytes are copied: the pixbuf may outlive the image it came from.
    auto bytes = BytesPtr::adopt(g_bytes_new(image.rgba.data(), stride * image.height));
    return GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                  static_cast<int>(image.height), static_cast<int>(stride)));
}

}  // namespace zarn::platform::gtk
