#pragma once
// The markers the benches wait for. Bench builds (ZARN_BENCH_MARKERS) print
// the monotonic time at which a web view's first page finished loading,
// once per web view ("zarn-bench: load <ns>", bench/startup), the time and
// address of every finished load ("zarn-bench: loaded <ns> <address>",
// bench/hosted), and the moments of the loading screen below. Every other
// build does nothing.

#include <webkit2/webkit2.h>

namespace zarn::platform::gtk {

void mark_page_loaded(WebKitWebView* view) noexcept;
// "zarn-bench: mapped <ns>" when the window is first mapped.
void mark_first_map(GtkWindow* window) noexcept;
// "zarn-bench: first-paint <ns>" and "zarn-bench: drawn <ns>" for a web
// view's first page, from the page's own clock (milliseconds since the
// epoch): its first contentful paint, and when all it shows at first had
// drawn.
void mark_first_page_drawn(double first_paint_epoch_ms, double drawn_epoch_ms) noexcept;

}  // namespace zarn::platform::gtk
