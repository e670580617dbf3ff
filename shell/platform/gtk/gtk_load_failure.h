#pragma once
// What the engine's errors for a failed top-level load mean to the shell.

#include <glib.h>

#include <optional>

#include "shell/platform/window_events.h"

namespace zarn::platform::gtk {

// The kind of failure, or nothing for an error that is no failure of the
// connection: a cancelled load, a policy decision (a download, an address
// the view does not show), or anything the engine reports in its own way.
std::optional<LoadFailureKind> classify_load_error(const GError* error);

}  // namespace zarn::platform::gtk
