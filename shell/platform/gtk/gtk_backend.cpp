/*
 * Hands the caller sole ownership of a new GtkPlatform as a Platform.
 */
#include "shell/platform/gtk/gtk_backend.h"

#include "shell/platform/gtk/gtk_platform.h"

namespace zarn::platform::gtk {

std::unique_ptr<Platform> make_gtk_platform() { return std::make_unique<GtkPlatform>(); }

}  // namespace zarn::platform::gtk
