// The floor program with the program's own loading page: the same bare
// GtkWindow and web view as floor.cpp, but the page is read from a folder
// (normally the repository's src/) and served the way the program serves it,
// from a secure, CORS-enabled custom scheme. With --page-scripts it also adds
// the program's page-library scripts and its isolated-world bridge handler.
// bench/startup/attribute.py uses it to split the program's cost into "the
// page", "the page scripts" and "the rest of the shell".
//   zarn_bench_floor_page <page-folder> [--page-scripts]
// Prints the same "zarn-bench: load <ns>" line as the floor and keeps running.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "bench/support/floor_load_mark.h"
#include "bench/support/floor_window.h"
#include "shell/bridge/page_library.h"
#include "shell/platform/gtk/gtk_bridge.h"
#include "zarn_gtk_scripts.h"
#include "zarn_opener_scripts.h"
#include "zarn_window_state_scripts.h"

namespace {

constexpr char kScheme[] = "floor";

const char* content_type_of(std::string_view path) {
    if (path.ends_with(".html")) return "text/html";
    if (path.ends_with(".css")) return "text/css";
    if (path.ends_with(".js")) return "text/javascript";
    if (path.ends_with(".svg")) return "image/svg+xml";
    return "application/octet-stream";
}

void on_page_request(WebKitURISchemeRequest* request, gpointer folder) noexcept {
    const char* path = webkit_uri_scheme_request_get_path(request);
    g_autofree char* file = g_build_filename(static_cast<const char*>(folder), path, nullptr);
    char* contents = nullptr;
    gsize length = 0;
    g_autoptr(GError) error = nullptr;
    if (!g_file_get_contents(file, &contents, &length, &error)) {
        webkit_uri_scheme_request_finish_error(request, error);
        return;
    }
    g_autoptr(GInputStream) body = g_memory_input_stream_new_from_data(contents, static_cast<gssize>(length), g_free);
    webkit_uri_scheme_request_finish(request, body, static_cast<gint64>(length), content_type_of(path));
}

// Nothing on the loading page calls the bridge; a call would get an error.
gboolean on_bridge_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply* reply, gpointer) noexcept {
    webkit_script_message_reply_return_error_message(reply, "no bridge in the floor");
    return TRUE;
}

void add_script(WebKitUserContentManager* manager, std::string_view source, const char* world) {
    const std::string text(source);
    WebKitUserScript* script =
        world ? webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
              : webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

// The same scripts, in the same order and worlds, as the program's main window.
void add_page_scripts(WebKitUserContentManager* manager) {
    add_script(manager,
               "Object.defineProperty(window, '__ZARN_INTERNALS__', "
               "{value: Object.freeze({windowLabel: \"main\"})});",
               nullptr);
    add_script(manager, zarn::bridge::shell_page_api(), nullptr);
    add_script(manager, zarn::services::opener::scripts::page_api(), nullptr);
    add_script(manager, zarn::services::window_state::scripts::page_api(), nullptr);
    add_script(manager, zarn::platform::gtk::scripts::bridge_transport(), zarn::platform::gtk::kBridgeWorld);
    const std::string signal =
        std::string("script-message-with-reply-received::") + zarn::platform::gtk::kBridgeHandler;
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_bridge_message), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, zarn::platform::gtk::kBridgeHandler,
                                                                           zarn::platform::gtk::kBridgeWorld);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 2 || (argc == 3 && std::string_view(argv[2]) != "--page-scripts") || argc > 3) {
        std::fprintf(stderr, "usage: %s <page-folder> [--page-scripts]\n", argv[0]);
        return 2;
    }
    const bool page_scripts = argc == 3;

    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, kScheme, on_page_request, argv[1], nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

    g_autoptr(WebKitUserContentManager) manager = webkit_user_content_manager_new();
    if (page_scripts) add_page_scripts(manager);
    WebKitWebView* view = new_floor_view("Floor", 1280, 800, manager);
    mark_first_load(view);
    show_floor_view(view, "floor://localhost/index.html");

    gtk_main();
    return 0;
}
