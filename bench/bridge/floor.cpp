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
#include "bench/support/floor_messages.h"
#include "bench/support/floor_window.h"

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
    auto flags = read_floor_flags(argc, argv);
    const std::string url = flags["--url"];
    const std::string certificate_file = flags["--cert"];
    if (url.empty() || certificate_file.empty()) {
        std::fprintf(stderr, "usage: zarn_bench_bridge_floor --url <page address> --cert <PEM file>\n");
        return 2;
    }

    if (!trust_floor_certificate(certificate_file.c_str())) return 1;

    g_autoptr(WebKitUserContentManager) manager = new_floor_message_manager(G_CALLBACK(on_message), nullptr);
    show_floor_view(new_floor_view("Bridge floor", 800, 600, manager), url.c_str());

    gtk_main();
    return 0;
}
