/*
 * Answers page commands about windows and the desktop. handle_command first offers a command to
 * handle_desktop_command, which needs no target window, and then looks it up in the
 * window_commands table. For a name found there, target_window picks the window and the table's
 * handler calls the native window and replies. Results pass through answer, which rejects with the
 * error's message or resolves with the value turned into JSON by the to_json overloads. An unknown
 * name returns false with the call left unanswered.
 */
#include "shell/app/builtin/window_service.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "shell/app/app.h"
#include "shell/app/builtin/target_window.h"
#include "shell/app/command_args.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using platform::PlatformWindow;

json to_json(const platform::PhysicalSize& s) { return {{"width", s.width}, {"height", s.height}}; }
json to_json(const platform::PhysicalPosition& p) { return {{"x", p.x}, {"y", p.y}}; }
json to_json(const platform::Monitor& m) {
    return {{"name", m.name},
            {"position", to_json(m.position)},
            {"size", to_json(m.size)},
            {"scaleFactor", m.scale_factor}};
}
// An empty optional is a valid answer, not an error: current_monitor then resolves with null.
json to_json(const std::optional<platform::Monitor>& m) { return m ? to_json(*m) : json(nullptr); }
json to_json(platform::Theme theme) { return theme == platform::Theme::Dark ? "dark" : "light"; }
// The fallback for values that nlohmann::json converts itself, such as strings, booleans and
// numbers. A value that is already json passes through unchanged. For an exact type match the
// plain overloads above win over this template.
template <class T>
json to_json(const T& value) {
    return json(value);
}

template <class T>
void answer(CommandCall& call, const Result<T>& result) {
    if (!result) return call.reply.reject(result.error().message);
    // Result<void> has no value to convert, so success is sent as null. The branch must be chosen
    // at compile time, because the other one would not compile for void.
    if constexpr (std::is_same_v<T, void>) call.reply.resolve(nullptr);
    else call.reply.resolve(to_json(result.value()));
}

// Maximized and back; a window that cannot be maximized stays as it is.
Result<void> toggle_maximize(PlatformWindow& window) {
    // Both queries come before any change, so if either fails the window is left alone and the
    // page gets that error.
    auto maximizable = window.is_maximizable();
    if (!maximizable) return std::move(maximizable).error();
    if (!*maximizable) return success();
    auto maximized = window.is_maximized();
    if (!maximized) return std::move(maximized).error();
    return *maximized ? window.unmaximize() : window.maximize();
}

using WindowCommand = std::function<void(PlatformWindow&, CommandCall&)>;

// Commands that act on one window: the caller's, or the one named by "label".
const std::map<std::string_view, WindowCommand>& window_commands() {
    // Built once, at the first call, and shared afterwards. The keys are views of string literals,
    // which live as long as the program; a key made from a temporary string would dangle. A
    // handler has to reply itself, because handle_command does nothing after calling it.
    static const std::map<std::string_view, WindowCommand> commands = {
        {"title", [](PlatformWindow& w, CommandCall& c) { answer(c, w.title()); }},
        {"inner_size", [](PlatformWindow& w, CommandCall& c) { answer(c, w.inner_size()); }},
        {"outer_size", [](PlatformWindow& w, CommandCall& c) { answer(c, w.outer_size()); }},
        {"inner_position", [](PlatformWindow& w, CommandCall& c) { answer(c, w.inner_position()); }},
        {"outer_position", [](PlatformWindow& w, CommandCall& c) { answer(c, w.outer_position()); }},
        {"scale_factor", [](PlatformWindow& w, CommandCall& c) { answer(c, w.scale_factor()); }},
        {"current_monitor", [](PlatformWindow& w, CommandCall& c) { answer(c, w.current_monitor()); }},
        {"theme", [](PlatformWindow& w, CommandCall& c) { answer(c, w.theme()); }},
        {"is_maximized", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_maximized()); }},
        {"is_minimized", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_minimized()); }},
        {"is_fullscreen", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_fullscreen()); }},
        {"is_decorated", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_decorated()); }},
        {"is_visible", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_visible()); }},
        {"is_resizable", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_resizable()); }},
        {"is_focused", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_focused()); }},
        {"is_always_on_top", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_always_on_top()); }},
        {"is_closable", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_closable()); }},
        {"is_enabled", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_enabled()); }},
        {"is_maximizable", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_maximizable()); }},
        {"is_minimizable", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_minimizable()); }},
        {"internal_toggle_maximize", [](PlatformWindow& w, CommandCall& c) { answer(c, toggle_maximize(w)); }},
        {"show", [](PlatformWindow& w, CommandCall& c) { answer(c, w.show()); }},
        {"hide", [](PlatformWindow& w, CommandCall& c) { answer(c, w.hide()); }},
        {"set_focus", [](PlatformWindow& w, CommandCall& c) { answer(c, w.focus()); }},
        {"maximize", [](PlatformWindow& w, CommandCall& c) { answer(c, w.maximize()); }},
        {"close", [](PlatformWindow& w, CommandCall& c) { answer(c, w.close()); }},
        {"set_title",
         [](PlatformWindow& w, CommandCall& c) {
             // Handlers are not passed the command's name, so it is written out again for the
             // error text and must match the key above.
             auto value = required_string_arg(c, "set_title", "value");
             if (!value) return c.reply.reject(value.error().message);
             answer(c, w.set_title(*value));
         }},
    };
    return commands;
}

// One coordinate of a point on the desktop, in physical pixels: any finite
// number that a window system's 32-bit coordinates can hold.
Result<double> coordinate_arg(const CommandCall& call, std::string_view command, std::string_view key) {
    auto value = required_f64_arg(call, command, key);
    if (!value) return value;
    // A double holds both 32-bit limits exactly, so the comparison has no rounding at the edges:
    // 2147483647 passes and 2147483648 is refused. Fractions such as 10.5 are kept.
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    if (*value < kLow || *value > kHigh) {
        return make_error(invalid_args_text(
            key, command,
            "invalid value: " + json(*value).dump() + ", expected a coordinate from -2147483648 to 2147483647"));
    }
    return value;
}

// The monitor whose area holds the point (left and top edges included), or
// null when the point is on none.
Result<json> monitor_from_point(App& app, const CommandCall& call) {
    // x is read first, so when both coordinates are bad the page hears about x alone.
    auto x = coordinate_arg(call, "monitor_from_point", "x");
    if (!x) return std::move(x).error();
    auto y = coordinate_arg(call, "monitor_from_point", "y");
    if (!y) return std::move(y).error();
    auto monitors = app.platform().monitors();
    if (!monitors) return std::move(monitors).error();
    for (const platform::Monitor& m : *monitors) {
        // Held as double so that the sums with width and height below are done in floating point
        // and cannot overflow an integer near the 32-bit limit.
        const double left = m.position.x;
        const double top = m.position.y;
        // Right and bottom edges are excluded, so neighbours do not both claim a border: with
        // monitors 1920 wide at left 0 and 1920, x = 1919.5 is on the first and x = 1920 on the
        // second. Where areas overlap, the first in the list wins.
        if (*x >= left && *x < left + m.size.width && *y >= top && *y < top + m.size.height) return to_json(m);
    }
    return json(nullptr);
}

// Commands about the desktop rather than one window.
bool handle_desktop_command(App& app, std::string_view command, CommandCall& call) {
    if (command == "get_all_windows") {
        // Starts as an explicit array, since a default json value is null and would be sent as
        // such if there were no windows.
        json labels = json::array();
        for (const auto& window : app.windows()) labels.push_back(window->label());
        call.reply.resolve(labels);
    } else if (command == "cursor_position") {
        answer(call, app.platform().cursor_position());
    } else if (command == "monitor_from_point") {
        answer(call, monitor_from_point(app, call));
    } else if (command == "available_monitors" || command == "primary_monitor") {
        // One query serves both commands. With no monitors, available_monitors resolves with an
        // empty array and primary_monitor with null, as front() may not be called on an empty
        // list.
        auto monitors = app.platform().monitors();
        if (!monitors) {
            call.reply.reject(monitors.error().message);
        } else if (command == "available_monitors") {
            json list = json::array();
            for (const auto& monitor : *monitors) list.push_back(to_json(monitor));
            call.reply.resolve(list);
        } else {
            // The window system lists the primary monitor first.
            call.reply.resolve(monitors->empty() ? json(nullptr) : to_json(monitors->front()));
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool WindowService::handle_command(App& app, std::string_view command, CommandCall& call) {
    if (handle_desktop_command(app, command, call)) return true;
    auto found = window_commands().find(command);
    // Decided before the target is sought, so an unknown command is passed on instead of being
    // rejected over its label.
    if (found == window_commands().end()) return false;
    auto window = target_window(app, call, command);
    if (!window) {
        call.reply.reject(window.error().message);
        return true;
    }
    // window holds a shared pointer until this function returns, so the Window object outlives the
    // handler even when the command is close.
    found->second((*window)->native(), call);
    return true;
}

}  // namespace zarn::app
