#pragma once
// One window of the configuration. Each field's initializer is the value
// that applies when a definition leaves the field out.

#include <optional>
#include <string>
#include <vector>

namespace zarn::app {

enum class TitleBarStyle { Visible, Transparent, Overlay };
enum class WindowTheme { Light, Dark };

// Keep the window inside its monitor, with an optional margin.
struct PreventOverflow {
    double margin_width = 0;
    double margin_height = 0;
};

struct Position2D {
    double x = 0;
    double y = 0;
};

struct WindowDefinition {
    std::string label = "main";
    bool create = true;
    std::string url = "index.html";  // a local page, or an absolute address
    std::optional<std::string> user_agent;
    bool drag_drop_enabled = true;
    bool center = false;
    std::optional<double> x;
    std::optional<double> y;
    double width = 800;
    double height = 600;
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    std::optional<PreventOverflow> prevent_overflow;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    std::optional<std::string> title;  // none: the shell's default title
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
    bool content_protected = false;
    bool skip_taskbar = false;
    std::optional<std::string> window_classname;
    std::optional<WindowTheme> theme;
    TitleBarStyle title_bar_style = TitleBarStyle::Visible;
    std::optional<Position2D> traffic_light_position;
    bool hidden_title = false;
    bool accept_first_mouse = false;
    std::optional<std::string> tabbing_identifier;
    std::optional<std::string> additional_browser_args;
    bool shadow = true;
    std::optional<std::string> window_effects;  // JSON text, unused here
    bool incognito = false;
    std::optional<std::string> parent;
    std::optional<std::string> proxy_url;
    bool zoom_hotkeys_enabled = false;
    bool browser_extensions_enabled = false;
    bool use_https_scheme = false;
    std::optional<bool> devtools;
    std::optional<std::string> background_color;
    std::optional<std::string> background_throttling;
    bool javascript_disabled = false;
    bool allow_link_preview = true;
    bool disable_input_accessory_view = false;
};

// The title a window gets when its definition names none.
inline constexpr const char* kDefaultWindowTitle = "Zarn Shell";

}  // namespace zarn::app
