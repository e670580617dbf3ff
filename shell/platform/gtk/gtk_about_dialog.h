#pragma once
// The About item's dialog: the application's name and version, and the
// copyright when the application has one. Its logo is the application's
// default window icon, which the backend sets at start-up. Main-thread only.

#include <gtk/gtk.h>

#include "shell/platform/menu_model.h"

namespace zarn::platform::gtk {

void show_about_dialog(const AboutMetadata& about, GtkWindow* parent);

}  // namespace zarn::platform::gtk
