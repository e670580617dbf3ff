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
#include "bench/support/floor_messages.h"
#include "bench/support/floor_window.h"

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
    auto flags = read_floor_flags(argc, argv);
    const std::string url = flags["--url"];
    const std::string certificate_file = flags["--cert"];
    std::string opener = flags["--opener"];
    if (url.empty() || certificate_file.empty() || opener.empty()) {
        std::fprintf(stderr,
                     "usage: zarn_bench_links_floor --url <page address> --cert <PEM file> --opener <program>\n");
        return 2;
    }

    if (!trust_floor_certificate(certificate_file.c_str())) return 1;

    g_autoptr(WebKitUserContentManager) manager = new_floor_message_manager(G_CALLBACK(on_message), opener.data());
    show_floor_view(new_floor_view("Links floor", 800, 600, manager), url.c_str());

    gtk_main();
    return 0;
}
