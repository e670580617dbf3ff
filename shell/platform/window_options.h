#pragma once
// What a backend needs to create one window with its web view. Built by the
// shell from a window definition; holds only plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform/window_settings.h"

namespace zarn::platform {

enum class Theme { Light, Dark };

// A colour with straight (not premultiplied) alpha, 0-255 per channel.
struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// One colour for a light window theme, another for a dark one.
struct ThemedColor {
    Rgba light;
    Rgba dark;
    friend bool operator==(const ThemedColor&, const ThemedColor&) = default;
};

struct WindowOptions : WindowSettings {
    std::string label;
    std::string title;
    std::optional<Theme> theme;

    // Web view.
    std::string url;  // first address the web view loads
    bool devtools = false;
    // Painted behind the page from the first frame, before the page has
    // drawn anything; none: the engine's default (white).
    std::optional<Rgba> background_color;
    // Painted behind the page instead, for the window's theme, until the
    // first page has drawn: the colour that page paints, so the window shows
    // no other colour before it (a white flash in a dark theme, say).
    std::optional<ThemedColor> first_page_background;
    // Scripts run at document start in every page, in order (top frame only).
    std::vector<std::string> page_scripts;
};

}  // namespace zarn::platform
