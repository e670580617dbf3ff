// A drag source for the drops end-to-end test: a small window whose whole
// area can be dragged, as a file manager's file or a browser's link is. It
// offers the addresses given on the command line as an address list
// (text/uri-list) and the first one as text too, or with --text only the
// text given; the test drives the drag with xdotool from this window to the
// program's.
//   zarn_drag_source <title> <uri> [<uri> ...]
//   zarn_drag_source <title> --text <text>
// Prints "ready" once its window is on screen, and each drag's end.

#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum Target : guint { kUriList, kText };

struct Source {
    std::vector<std::string> uris;
};

void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint, gpointer user_data) {
    const auto* source = static_cast<Source*>(user_data);
    if (info == kUriList) {
        std::vector<gchar*> list;
        for (const auto& uri : source->uris) list.push_back(const_cast<gchar*>(uri.c_str()));
        list.push_back(nullptr);
        gtk_selection_data_set_uris(data, list.data());
    } else {
        gtk_selection_data_set_text(data, source->uris.front().c_str(), -1);
    }
}

void on_drag_end(GtkWidget*, GdkDragContext*, gpointer) {
    std::printf("drag-end\n");
    std::fflush(stdout);
}

gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer) {
    std::printf("ready\n");
    std::fflush(stdout);
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <title> <uri> [<uri> ...]\n", argv[0]);
        return 2;
    }
    Source source;
    const bool text_only = std::string(argv[2]) == "--text";
    for (int i = text_only ? 3 : 2; i < argc; ++i) source.uris.emplace_back(argv[i]);
    if (source.uris.empty()) return 2;

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), argv[1]);
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(area), gtk_label_new("drag me"));
    gtk_container_add(GTK_CONTAINER(window), area);

    const GtkTargetEntry targets[] = {
        {const_cast<gchar*>("text/uri-list"), 0, kUriList},
        {const_cast<gchar*>("text/plain;charset=utf-8"), 0, kText},
        {const_cast<gchar*>("UTF8_STRING"), 0, kText},
    };
    // Without the address list, only the two text targets.
    const GtkTargetEntry* offered = text_only ? targets + 1 : targets;
    const int offered_count = static_cast<int>(G_N_ELEMENTS(targets)) - (text_only ? 1 : 0);
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, offered, offered_count,
                        static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK));
    g_signal_connect(area, "drag-data-get", G_CALLBACK(on_drag_data_get), &source);
    g_signal_connect(area, "drag-end", G_CALLBACK(on_drag_end), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
