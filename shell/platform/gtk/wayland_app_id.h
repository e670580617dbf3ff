#pragma once
// On Wayland, a window's app id is what the desktop matches to the desktop
// entry (its icon in the dock, its name in the window switcher). GTK takes
// it from the program's name, which is the product name here (assistive
// technologies announce that name); this sets the application's identifier
// instead, on every map, before the window's first frame. Elsewhere it does
// nothing. Main-thread only.

#include <gtk/gtk.h>

#include <string>

namespace zarn::platform::gtk {

void use_app_id(GtkWindow* window, const std::string& app_id);

}  // namespace zarn::platform::gtk
