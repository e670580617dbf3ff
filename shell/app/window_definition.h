#pragma once
// One window of the configuration. Each field's initializer is the value
// that applies when a definition leaves the field out.

#include <optional>
#include <string>
#include <vector>

#include "shell/platform/window_settings.h"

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

// The fields shared with what a backend receives come from
// platform::WindowSettings; the rest are the configuration's own.
struct WindowDefinition : platform::WindowSettings {
    std::string label = "main";
    bool create = true;
    std::string url = "index.html";    // a local page, or an absolute address
    std::optional<std::string> title;  // none: the shell's default title
    std::optional<WindowTheme> theme;
    std::optional<bool> devtools;
    // "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; other text leaves the
    // engine's default background.
    std::optional<std::string> background_color;

    // Kept from the configuration; no effect on this desktop. Title bar,
    // traffic lights, tabbing, first-mouse clicks, link previews and the
    // input accessory view are macOS things; browser arguments, window
    // effects, browser extensions and the https scheme choice belong to the
    // Windows web view; the shadow is the window manager's.
    TitleBarStyle title_bar_style = TitleBarStyle::Visible;
    std::optional<Position2D> traffic_light_position;
    bool hidden_title = false;
    bool accept_first_mouse = false;
    std::optional<std::string> tabbing_identifier;
    bool allow_link_preview = true;
    bool disable_input_accessory_view = false;
    std::optional<std::string> additional_browser_args;
    std::optional<std::string> window_effects;  // JSON text
    bool browser_extensions_enabled = false;
    bool use_https_scheme = false;
    bool shadow = true;
    // Kept from the configuration; no effect on this desktop: nothing keeps
    // a window inside its monitor, windows have no parent, every web view
    // uses the system's proxy, and the engine decides when a hidden page
    // is throttled.
    std::optional<PreventOverflow> prevent_overflow;
    std::optional<std::string> parent;
    std::optional<std::string> proxy_url;
    std::optional<std::string> background_throttling;
};

// The title a window gets when its definition names none.
inline constexpr const char* kDefaultWindowTitle = "Zarn Shell";

}  // namespace zarn::app
