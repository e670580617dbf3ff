#pragma once
// For the bare floor programs of the benches: the one plain top-level window
// around one web view that every floor shows, built the same way in each so
// that the floors differ only in what they measure. Closing the window ends
// gtk_main(). Main thread only, after gtk_init().

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bench/support/floor_load_mark.h"

namespace floor_window_detail {

// "zarn-bench: mapped <ns>" at the window's first map, as the program's
// bench build prints it.
inline gboolean on_first_map(GtkWidget* window, GdkEvent*, gpointer) noexcept {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(on_first_map), nullptr);
    std::fprintf(stderr, "zarn-bench: mapped %lld\n", monotonic_ns());
    std::fflush(stderr);
    return FALSE;
}

}  // namespace floor_window_detail

// A window of the given title and default size holding a new web view, which
// uses `manager` when one is given and a content manager of its own if not.
// Nothing is loaded or shown yet, so a caller connects its signals first.
inline WebKitWebView* new_floor_view(const char* title, int width, int height,
                                     WebKitUserContentManager* manager = nullptr) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(floor_window_detail::on_first_map), nullptr);
    GtkWidget* view = manager ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, nullptr))
                              : webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    return WEBKIT_WEB_VIEW(view);
}

// Starts loading `uri` and shows the view's window.
inline void show_floor_view(WebKitWebView* view, const char* uri) {
    webkit_web_view_load_uri(view, uri);
    gtk_widget_show_all(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}
