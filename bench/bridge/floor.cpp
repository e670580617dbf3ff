// The floor for bridge round trips: the least a WebKitGTK program needs to
// answer page script. One window, one web view, one script message handler
// with reply ("floor") registered in the page's own world, which answers
// every message with the value it received. The page (fixtures/bench.js)
// awaits calls one at a time and finally posts {report: figures}; this
// prints
//   zarn-bench floor: calls=<n> seconds=<s> rate=<calls per second>
// and exits.
//   zarn_bench_bridge_floor --url <page address> --cert <PEM file>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bench/support/floor_certificate.h"

#include <cstdio>
#include <string>

namespace {

double number_property(JSCValue* object, const char* name) {
    g_autoptr(JSCValue) value = jsc_value_object_get_property(object, name);
    return value && jsc_value_is_number(value) ? jsc_value_to_double(value) : 0.0;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) noexcept {
    g_autoptr(JSCValue) report = jsc_value_is_object(value) ? jsc_value_object_get_property(value, "report") : nullptr;
    if (report && jsc_value_is_object(report)) {
        std::printf("zarn-bench floor: calls=%d seconds=%.4f rate=%.1f\n",
                    static_cast<int>(number_property(report, "calls")), number_property(report, "seconds"),
                    number_property(report, "rate"));
        std::fflush(stdout);
        webkit_script_message_reply_return_value(reply, value);
        gtk_main_quit();
        return TRUE;
    }
    webkit_script_message_reply_return_value(reply, value);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    std::string url;
    std::string certificate_file;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--url") url = argv[i + 1];
        else if (flag == "--cert") certificate_file = argv[i + 1];
    }
    if (url.empty() || certificate_file.empty()) {
        std::fprintf(stderr, "usage: zarn_bench_bridge_floor --url <page address> --cert <PEM file>\n");
        return 2;
    }

    if (!trust_floor_certificate(certificate_file.c_str())) return 1;

    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    g_signal_connect(manager, "script-message-with-reply-received::floor", G_CALLBACK(on_message), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "floor", nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Bridge floor");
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
