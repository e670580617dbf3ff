#pragma once
// The markers the benches wait for. Bench builds (ZARN_BENCH_MARKERS) print
// the monotonic time at which a web view's first page finished loading,
// once per web view ("zarn-bench: load <ns>", bench/startup), and the time
// and address of every finished load ("zarn-bench: loaded <ns> <address>",
// bench/hosted). Every other build does nothing.

#include <webkit2/webkit2.h>

namespace zarn::platform::gtk {

void mark_page_loaded(WebKitWebView* view) noexcept;

}  // namespace zarn::platform::gtk
