#pragma once
// The start-up marker bench/startup waits for: bench builds
// (ZARN_BENCH_MARKERS) print the monotonic time at which a web view's first
// page finished loading, once per web view. Every other build does nothing.

#include <webkit2/webkit2.h>

namespace zarn::platform::gtk {

void mark_page_loaded(WebKitWebView* view) noexcept;

}  // namespace zarn::platform::gtk
