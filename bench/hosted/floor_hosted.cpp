// The floor for reaching the hosted application: the least a WebKitGTK
// program can do to show it. One plain GtkWindow (1280x800) with one web
// view opens the hosted address directly (no loading screen, no redirect),
// trusting the test certificate for its host as the program's bench build
// does. Every finished load prints
//   zarn-bench: loaded <CLOCK_MONOTONIC nanoseconds> <address>
// exactly as the program's bench build does; it then runs until killed.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bench/support/floor_certificate.h"
#include "bench/support/floor_load_mark.h"
#include "bench/support/floor_window.h"

#include <cstdio>

namespace {

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) noexcept {
    if (event != WEBKIT_LOAD_FINISHED) return;
    std::fprintf(stderr, "zarn-bench: loaded %lld %s\n", monotonic_ns(), webkit_web_view_get_uri(view));
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);

    if (!trust_floor_certificate(ZARN_BENCH_CERT)) return 1;

    WebKitWebView* view = new_floor_view("Floor", 1280, 800);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    show_floor_view(view, ZARN_BENCH_HOSTED_URL);

    gtk_main();
    return 0;
}
