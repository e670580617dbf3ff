#pragma once
// The commands the main-access capability must grant, written out by hand
// by service as the product's permission policy states them. Tests compare
// the generated table and the admission of every known command with this
// list, never with the generated data itself.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarn::acl::test {

struct ServiceGrants {
    std::string_view service;
    std::vector<std::string_view> commands;
};

inline const std::vector<ServiceGrants>& granted_by_service() {
    static const std::vector<ServiceGrants> grants = {
        {"app", {"bundle_type", "identifier", "name", "version", "shell_version"}},
        {"event", {"emit", "emit_to", "listen", "unlisten"}},
        {"image", {"new", "from_bytes", "from_path", "rgba", "size"}},
        {"menu",
         {"append",
          "create_default",
          "get",
          "insert",
          "is_checked",
          "is_enabled",
          "items",
          "new",
          "popup",
          "prepend",
          "remove",
          "remove_at",
          "set_accelerator",
          "set_as_app_menu",
          "set_as_help_menu_for_nsapp",
          "set_as_window_menu",
          "set_as_windows_menu_for_nsapp",
          "set_checked",
          "set_enabled",
          "set_icon",
          "set_text",
          "text"}},
        {"path",
         {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
        {"resources", {"close"}},
        {"shell", {"open"}},
        {"tray",
         {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
          "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
        {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
        {"window",
         {"available_monitors",
          "current_monitor",
          "cursor_position",
          "get_all_windows",
          "inner_position",
          "inner_size",
          "internal_toggle_maximize",
          "is_always_on_top",
          "is_closable",
          "is_decorated",
          "is_enabled",
          "is_focused",
          "is_fullscreen",
          "is_maximizable",
          "is_maximized",
          "is_minimizable",
          "is_minimized",
          "is_resizable",
          "is_visible",
          "monitor_from_point",
          "outer_position",
          "outer_size",
          "primary_monitor",
          "scale_factor",
          "theme",
          "title"}},
    };
    return grants;
}

// "plugin:<service>|<command>" for every granted command.
inline std::vector<std::string> granted_keys() {
    std::vector<std::string> keys;
    for (const ServiceGrants& service : granted_by_service()) {
        for (const std::string_view command : service.commands) {
            keys.push_back("plugin:" + std::string(service.service) + "|" + std::string(command));
        }
    }
    return keys;
}

// The remote patterns of the capability, in grant order, for the origins
// the test build uses.
inline const std::vector<std::string>& remote_pattern_texts() {
    static const std::vector<std::string> patterns = {
        "https://preview.zarn.to/*",
        "https://zarn.to/*",
        "http://localhost:3030/*",
        "https://app.zarn.to/*",
    };
    return patterns;
}

}  // namespace zarn::acl::test
