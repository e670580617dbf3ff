// The floor for start-up and memory: the least a WebKitGTK program can do to
// show a local page. One plain GtkWindow (1280x800) with one web view loads a
// small page from the custom scheme "floor". When that load finishes it
// prints one line on standard error,
//   zarn-bench: load <CLOCK_MONOTONIC nanoseconds>
// exactly as the program's bench build does, and then keeps running until it
// is killed. bench/startup/measure.py reads the line.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bench/support/floor_load_mark.h"
#include "bench/support/floor_window.h"

namespace {

constexpr char kPage[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Floor</title></head>"
    "<body><h1>Floor</h1><p>A bare web view.</p></body></html>";

// Every address of the scheme gets the same page.
void on_floor_request(WebKitURISchemeRequest* request, gpointer) noexcept {
    g_autoptr(GInputStream) body = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
    webkit_uri_scheme_request_finish(request, body, sizeof kPage - 1, "text/html");
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);

    webkit_web_context_register_uri_scheme(webkit_web_context_get_default(), "floor", on_floor_request, nullptr,
                                           nullptr);

    WebKitWebView* view = new_floor_view("Floor", 1280, 800);
    mark_first_load(view);
    show_floor_view(view, "floor://localhost/index.html");

    gtk_main();
    return 0;
}
