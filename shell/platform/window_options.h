#pragma once
// What a backend needs to create one window with its web view. Built by the
// shell from a window definition; holds only plain values.

#include <optional>
#include <string>
#include <vector>

namespace zarn::platform {

enum class Theme { Light, Dark };

struct WindowOptions {
    std::string label;
    std::string title;
    double width = 800;   // content width, logical points
    double height = 600;  // content height, logical points
    std::optional<double> x, y;
    std::optional<double> min_width, min_height, max_width, max_height;
    bool center = false;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fullscreen = false;
    bool focus = true;
    bool focusable = true;
    bool transparent = false;
    bool maximized = false;
    bool visible = true;
    bool decorations = true;
    bool always_on_bottom = false;
    bool always_on_top = false;
    bool visible_on_all_workspaces = false;
    bool skip_taskbar = false;
    bool content_protected = false;
    std::optional<Theme> theme;
    std::optional<std::string> window_classname;

    // Web view.
    std::string url;  // first address the web view loads
    std::optional<std::string> user_agent;
    bool drag_drop_enabled = true;
    bool zoom_hotkeys_enabled = false;
    bool javascript_disabled = false;
    bool incognito = false;
    bool devtools = false;
    // Scripts run at document start in every page, in order (top frame only).
    std::vector<std::string> page_scripts;
};

}  // namespace zarn::platform
