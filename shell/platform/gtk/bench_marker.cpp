/*
 * Prints timing lines to stderr in bench builds, all on the monotonic clock so that they can be
 * compared. Window mapping and page loads are stamped as they happen, while paint times arrive as
 * epoch milliseconds and are converted first. Each marker flushes, so a reader waiting on the
 * stream sees it promptly.
 */
#include "shell/platform/gtk/bench_marker.h"

#include <cstdio>
#include <ctime>

namespace zarn::platform::gtk {
namespace {

[[maybe_unused]] long long monotonic_ns() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec);
}

// A moment of the epoch clock, in ms, on the monotonic clock in ns.
[[maybe_unused]] long long monotonic_ns_of(double epoch_ms) noexcept {
    timespec real{};
    clock_gettime(CLOCK_REALTIME, &real);
    const double real_ms = static_cast<double>(real.tv_sec) * 1e3 + static_cast<double>(real.tv_nsec) / 1e6;
    // Subtracts the moment's age from the current monotonic time: 10 ms ago gives now minus
    // 10,000,000 ns. A wall clock set in between would shift the result.
    return monotonic_ns() - static_cast<long long>((real_ms - epoch_ms) * 1e6);
}

[[maybe_unused]] gboolean on_first_map(GtkWidget* widget, GdkEvent*, gpointer) noexcept {
    // Disconnects itself so later maps print nothing; the null data must match that given when
    // connecting.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(on_first_map), nullptr);
    std::fprintf(stderr, "zarn-bench: mapped %lld\n", monotonic_ns());
    std::fflush(stderr);
    // FALSE lets other handlers of the event run.
    return FALSE;
}

}  // namespace

void mark_first_map([[maybe_unused]] GtkWindow* window) noexcept {
#if ZARN_BENCH_MARKERS
    g_signal_connect(window, "map-event", G_CALLBACK(on_first_map), nullptr);
#endif
}

void mark_first_page_drawn([[maybe_unused]] double first_paint_epoch_ms,
                           [[maybe_unused]] double drawn_epoch_ms) noexcept {
#if ZARN_BENCH_MARKERS
    std::fprintf(stderr, "zarn-bench: first-paint %lld\n", monotonic_ns_of(first_paint_epoch_ms));
    std::fprintf(stderr, "zarn-bench: drawn %lld\n", monotonic_ns_of(drawn_epoch_ms));
    std::fflush(stderr);
#endif
}

void mark_page_loaded([[maybe_unused]] WebKitWebView* view) noexcept {
#if ZARN_BENCH_MARKERS
    // Taken before any printing, so both lines carry the same time.
    const long long ns = monotonic_ns();
    static constexpr char kMarkedKey[] = "zarn-bench-marked";
    // The flag lives on the view itself, so each web view prints "load" once and goes away with
    // its own flag.
    if (!g_object_get_data(G_OBJECT(view), kMarkedKey)) {
        g_object_set_data(G_OBJECT(view), kMarkedKey, GINT_TO_POINTER(1));
        std::fprintf(stderr, "zarn-bench: load %lld\n", ns);
    }
    const char* uri = webkit_web_view_get_uri(view);
    std::fprintf(stderr, "zarn-bench: loaded %lld %s\n", ns, uri ? uri : "");
    std::fflush(stderr);
#endif
}

}  // namespace zarn::platform::gtk
