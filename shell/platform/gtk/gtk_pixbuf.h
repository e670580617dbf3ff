#pragma once
// Pictures that cross the platform interface as plain RGBA values, made
// into the toolkit's pixbufs. Main-thread only, like every GTK call.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "shell/core/rgba_image.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {

// A pixbuf holding its own copy of `image`'s pixels; null when the image is
// empty or its pixels do not fill its size.
GObjectPtr<GdkPixbuf> pixbuf_of(const RgbaImage& image);

}  // namespace zarn::platform::gtk
