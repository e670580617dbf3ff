// The floor for click-to-opener latency: the least a WebKitGTK program needs
// to start an opener for a clicked link. One window, one web view, one
// script message handler ("floor") in the page's own world; the page's own
// click listener posts the anchor's address, and the handler starts the
// opener with posix_spawn (no page-table copy) and leaves the reaping to a
// GLib child watch. No page script of the program, no bridge, no permission
// check, no task runner, no second child, no new session.
//   zarn_bench_links_floor --url <page address> --cert <PEM file> --opener <program>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bench/support/floor_certificate.h"

#include <spawn.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace {

void forget_child(GPid pid, gint, gpointer) noexcept { g_spawn_close_pid(pid); }

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer opener) noexcept {
    g_autofree char* address = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
    if (address) {
        char* argv[] = {static_cast<char*>(opener), address, nullptr};
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ);
        if (failed != 0) std::fprintf(stderr, "floor: %s\n", g_strerror(failed));
        else g_child_watch_add(pid, forget_child, nullptr);
    }
    g_autoptr(JSCValue) answer = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, answer);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    std::string url;
    std::string certificate_file;
    std::string opener;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--url") url = argv[i + 1];
        else if (flag == "--cert") certificate_file = argv[i + 1];
        else if (flag == "--opener") opener = argv[i + 1];
    }
    if (url.empty() || certificate_file.empty() || opener.empty()) {
        std::fprintf(stderr,
                     "usage: zarn_bench_links_floor --url <page address> --cert <PEM file> --opener <program>\n");
        return 2;
    }

    if (!trust_floor_certificate(certificate_file.c_str())) return 1;

    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    g_signal_connect(manager, "script-message-with-reply-received::floor", G_CALLBACK(on_message), opener.data());
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "floor", nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Links floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, nullptr));
    g_object_unref(manager);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url.c_str());
    gtk_widget_show_all(window);

    gtk_main();
    return 0;
}
