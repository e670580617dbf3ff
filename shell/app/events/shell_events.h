#pragma once
// The events the shell itself emits, addressed to the window they concern
// (except the menu event, which goes to every listener), and the payload
// each carries. Pages listen to them through the event service.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/platform/window_events.h"

namespace zarn::app::shell_events {

inline constexpr std::string_view kWindowMoved = "zarn://window-moved";          // {x, y}
inline constexpr std::string_view kWindowResized = "zarn://window-resized";      // {width, height}
inline constexpr std::string_view kWindowFocus = "zarn://window-focus";          // null
inline constexpr std::string_view kWindowBlur = "zarn://window-blur";            // null
inline constexpr std::string_view kScaleChanged = "zarn://scale-changed";        // {scaleFactor, size}
inline constexpr std::string_view kThemeChanged = "zarn://theme-changed";        // "light" | "dark"
inline constexpr std::string_view kCloseRequested = "zarn://close-requested";    // null
inline constexpr std::string_view kWindowDestroyed = "zarn://window-destroyed";  // null
inline constexpr std::string_view kPageLoaded = "zarn://page-loaded";            // {url}
inline constexpr std::string_view kMenuItem = "zarn://menu-item";                // {id}
inline constexpr std::string_view kDragEnter = "zarn://drag-enter";              // {paths, position: {x, y}}
inline constexpr std::string_view kDragOver = "zarn://drag-over";                // {position: {x, y}}
inline constexpr std::string_view kDragDrop = "zarn://drag-drop";                // {paths, position: {x, y}}
inline constexpr std::string_view kDragLeave = "zarn://drag-leave";              // null

struct NamedEvent {
    std::string_view name;
    nlohmann::json payload;
};

// The shell's event for one platform window event.
NamedEvent for_window_event(const platform::WindowEvent& event);

}  // namespace zarn::app::shell_events
