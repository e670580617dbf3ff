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

#include <cstdio>
#include <ctime>

namespace {

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) noexcept {
    if (event != WEBKIT_LOAD_FINISHED) return;
    std::fprintf(stderr, "zarn-bench: loaded %lld %s\n", monotonic_ns(), webkit_web_view_get_uri(view));
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);

    if (!trust_floor_certificate(ZARN_BENCH_CERT)) return 1;

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* view = webkit_web_view_new();
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), ZARN_BENCH_HOSTED_URL);
    gtk_widget_show_all(window);

    gtk_main();
    return 0;
}
