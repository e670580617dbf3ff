/*
 * Turns one platform window event into the name and JSON payload the shell emits for it. The event
 * variant is visited once, and drag and drop goes on to a helper that picks the name from the
 * stage. No state is kept and nothing is sent here: the caller receives the pair and does the
 * emitting.
 */
#include "shell/app/events/shell_events.h"

#include <type_traits>

namespace zarn::app::shell_events {
namespace {

using nlohmann::json;

json size_json(const platform::PhysicalSize& size) { return {{"width", size.width}, {"height", size.height}}; }

NamedEvent drag_drop_event(const platform::DragDrop& e) {
    const json position = {{"x", e.x}, {"y", e.y}};
    switch (e.stage) {
        case platform::DragDropStage::Enter: return {kDragEnter, {{"paths", e.paths}, {"position", position}}};
        case platform::DragDropStage::Over: return {kDragOver, {{"position", position}}};
        case platform::DragDropStage::Drop: return {kDragDrop, {{"paths", e.paths}, {"position", position}}};
        // Leave carries neither paths nor a position. Breaking out lets the final return also
        // cover a stage value outside the enum.
        case platform::DragDropStage::Leave: break;
    }
    return {kDragLeave, nullptr};
}

}  // namespace

NamedEvent for_window_event(const platform::WindowEvent& event) {
    return std::visit(
        [](const auto& e) -> NamedEvent {
            using E = std::decay_t<decltype(e)>;
            // E has const and the reference stripped; without that, none of these type comparisons
            // would match.
            if constexpr (std::is_same_v<E, platform::CloseRequested>) {
                return {kCloseRequested, nullptr};
            } else if constexpr (std::is_same_v<E, platform::Moved>) {
                return {kWindowMoved, {{"x", e.position.x}, {"y", e.position.y}}};
            } else if constexpr (std::is_same_v<E, platform::Resized>) {
                return {kWindowResized, size_json(e.size)};
            } else if constexpr (std::is_same_v<E, platform::Focused>) {
                // One platform event becomes two names, so listeners need no flag in the payload.
                return {e.focused ? kWindowFocus : kWindowBlur, nullptr};
            } else if constexpr (std::is_same_v<E, platform::ScaleFactorChanged>) {
                return {kScaleChanged, {{"scaleFactor", e.scale_factor}, {"size", size_json(e.new_inner_size)}}};
            } else if constexpr (std::is_same_v<E, platform::ThemeChanged>) {
                return {kThemeChanged, e.theme == platform::Theme::Dark ? "dark" : "light"};
            } else if constexpr (std::is_same_v<E, platform::DragDrop>) {
                return drag_drop_event(e);
            } else {
                // An alternative added to the variant without its own branch stops the build here
                // instead of going out as window-destroyed.
                static_assert(std::is_same_v<E, platform::Destroyed>);
                return {kWindowDestroyed, nullptr};
            }
        },
        event);
}

}  // namespace zarn::app::shell_events
