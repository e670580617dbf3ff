#pragma once
// Debug-level diagnostics of the backend under the log domain "zarn":
// shown only when G_MESSAGES_DEBUG names it (or "all"), as GLib's own
// debug messages are.

#include <glib.h>

#include <string>

namespace zarn::platform::gtk {

inline constexpr const char* kLogDomain = "zarn";

inline bool debug_log_enabled() { return !g_log_writer_default_would_drop(G_LOG_LEVEL_DEBUG, kLogDomain); }

// `make_text` runs only when the message would be shown.
template <class MakeText>
void debug_log(MakeText&& make_text) {
    if (!debug_log_enabled()) return;
    const std::string text = make_text();
    g_log(kLogDomain, G_LOG_LEVEL_DEBUG, "%s", text.c_str());
}

}  // namespace zarn::platform::gtk
