#pragma once
// GDK's monitors as the plain Monitor values of the platform interface
// (physical pixels, desktop coordinates). Main thread only, as GDK is.

#include <gdk/gdk.h>

#include <optional>
#include <vector>

#include "shell/platform/geometry.h"

namespace zarn::platform::gtk {

std::vector<Monitor> display_monitors(GdkDisplay* display);

// The value of one of the display's monitors, named as display_monitors
// names it; nothing when `monitor` is not the display's.
std::optional<Monitor> monitor_value(GdkDisplay* display, GdkMonitor* monitor);

}  // namespace zarn::platform::gtk
