#pragma once
// For the floor programs that answer page script directly: their command
// line of "--name value" pairs, and a content manager with the one script
// message handler ("floor", with reply) that the page posts to. Main thread
// only, after gtk_init().

#include <webkit2/webkit2.h>

#include <map>
#include <string>

// Every "--name value" pair by name; a last flag without its value is left out.
inline std::map<std::string, std::string> read_floor_flags(int argc, char** argv) {
    std::map<std::string, std::string> flags;
    for (int i = 1; i + 1 < argc; i += 2) flags[argv[i]] = argv[i + 1];
    return flags;
}

// A new content manager whose "floor" handler, in the page's own world,
// calls `on_message` with `data` for every message. The caller owns it.
inline WebKitUserContentManager* new_floor_message_manager(GCallback on_message, gpointer data) {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    g_signal_connect(manager, "script-message-with-reply-received::floor", on_message, data);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "floor", nullptr);
    return manager;
}
