#include "shell/platform/gtk/bench_marker.h"

#include <cstdio>
#include <ctime>

namespace zarn::platform::gtk {

void mark_page_loaded([[maybe_unused]] WebKitWebView* view) noexcept {
#if ZARN_BENCH_MARKERS
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec);
    static constexpr char kMarkedKey[] = "zarn-bench-marked";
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
