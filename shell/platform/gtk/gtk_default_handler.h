#pragma once
// Opening an address with the desktop's default handler through GIO: the
// handler registered for the address's scheme (x-scheme-handler/<scheme>)
// is started with the display's launch context, so the desktop can show
// that it starts and give it the focus. Inside a sandbox GIO hands the
// address to the desktop portal's OpenURI instead.
//
// Main-thread only (the launch context belongs to the display).

#include <string>

#include "shell/core/result.h"

namespace zarn::platform::gtk {

// Fails with GIO's reason, for example when no application handles the
// scheme.
Result<void> launch_default_handler(const std::string& uri);

}  // namespace zarn::platform::gtk
