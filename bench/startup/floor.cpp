// The floor for start-up and memory: the least a WebKitGTK program can do to
// show a local page. One plain GtkWindow (1280x800) with one web view loads a
// small page from the custom scheme "floor". When that load finishes it
// prints one line on standard error,
//   zarn-bench: load <CLOCK_MONOTONIC nanoseconds>
// exactly as the program's bench build does, and then keeps running until it
// is killed. bench/startup/measure.py reads the line.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr char kPage[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Floor</title></head>"
    "<body><h1>Floor</h1><p>A bare web view.</p></body></html>";

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec);
}

// Every address of the scheme gets the same page.
void on_floor_request(WebKitURISchemeRequest* request, gpointer) noexcept {
    g_autoptr(GInputStream) body = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
    webkit_uri_scheme_request_finish(request, body, sizeof kPage - 1, "text/html");
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer marked) noexcept {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* done = static_cast<bool*>(marked);
    if (*done) return;
    *done = true;
    std::fprintf(stderr, "zarn-bench: load %lld\n", monotonic_ns());
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);

    webkit_web_context_register_uri_scheme(webkit_web_context_get_default(), "floor", on_floor_request, nullptr,
                                           nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    bool marked = false;
    GtkWidget* view = webkit_web_view_new();
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &marked);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "floor://localhost/index.html");
    gtk_widget_show_all(window);

    gtk_main();
    return 0;
}
