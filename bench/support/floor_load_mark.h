#pragma once
// For the floor programs: the monotonic clock the benches compare, and the
// one line a floor prints when its first load finishes,
//   zarn-bench: load <CLOCK_MONOTONIC nanoseconds>
// on standard error, exactly as the program's bench build does. Main thread only.

#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>

inline long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec);
}

namespace floor_load_mark_detail {

// Prints the line once, then lets go of the signal so later loads pass quietly.
inline void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) noexcept {
    if (event != WEBKIT_LOAD_FINISHED) return;
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_load_changed), nullptr);
    std::fprintf(stderr, "zarn-bench: load %lld\n", monotonic_ns());
    std::fflush(stderr);
}

}  // namespace floor_load_mark_detail

// Call before the first load starts.
inline void mark_first_load(WebKitWebView* view) {
    g_signal_connect(view, "load-changed", G_CALLBACK(floor_load_mark_detail::on_load_changed), nullptr);
}
