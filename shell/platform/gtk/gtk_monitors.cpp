/*
 * Reads GDK's monitors into platform-neutral values, turning GDK's logical geometry into physical
 * pixels with each monitor's whole-number scale: an area of 1920 by 1080 at scale 2 becomes 3840
 * by 2160, and its position is multiplied the same way.
 */
#include "shell/platform/gtk/gtk_monitors.h"

#include <string>

namespace zarn::platform::gtk {
namespace {

std::int32_t to_physical(int logical, int scale) { return static_cast<std::int32_t>(logical * scale); }

// A monitor without a model name is named after its place in the list.
Monitor to_monitor(GdkMonitor* monitor, int index) {
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    const char* model = gdk_monitor_get_model(monitor);
    return Monitor{model ? model : "monitor-" + std::to_string(index),
                   {to_physical(area.x, scale), to_physical(area.y, scale)},
                   {static_cast<std::uint32_t>(to_physical(area.width, scale)),
                    static_cast<std::uint32_t>(to_physical(area.height, scale))},
                   static_cast<double>(scale)};
}

}  // namespace

std::vector<Monitor> display_monitors(GdkDisplay* display) {
    std::vector<Monitor> monitors;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) monitors.push_back(to_monitor(gdk_display_get_monitor(display, i), i));
    return monitors;
}

// The monitor is looked up by pointer to learn its index, so an unnamed one gets the same
// "monitor-1" style of name as in display_monitors. One that the display does not list gives
// nothing.
std::optional<Monitor> monitor_value(GdkDisplay* display, GdkMonitor* monitor) {
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        if (gdk_display_get_monitor(display, i) == monitor) return to_monitor(monitor, i);
    }
    return std::nullopt;
}

}  // namespace zarn::platform::gtk
