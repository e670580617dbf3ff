#include "shell/app/builtin/window_service.h"

#include <functional>
#include <map>

#include "shell/app/app.h"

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

template <class T>
void answer(CommandCall& call, Result<T> result) {
    if (!result) return call.reply.reject(result.error().message);
    if constexpr (std::is_same_v<T, void>) call.reply.resolve(nullptr);
    else if constexpr (std::is_same_v<T, platform::PhysicalSize> || std::is_same_v<T, platform::PhysicalPosition>)
        call.reply.resolve(to_json(result.value()));
    else call.reply.resolve(json(result.value()));
}

using WindowCommand = std::function<void(PlatformWindow&, CommandCall&)>;

const std::map<std::string_view, WindowCommand>& window_commands() {
    static const std::map<std::string_view, WindowCommand> commands = {
        {"title", [](PlatformWindow& w, CommandCall& c) { answer(c, w.title()); }},
        {"inner_size", [](PlatformWindow& w, CommandCall& c) { answer(c, w.inner_size()); }},
        {"outer_size", [](PlatformWindow& w, CommandCall& c) { answer(c, w.outer_size()); }},
        {"inner_position", [](PlatformWindow& w, CommandCall& c) { answer(c, w.inner_position()); }},
        {"outer_position", [](PlatformWindow& w, CommandCall& c) { answer(c, w.outer_position()); }},
        {"scale_factor", [](PlatformWindow& w, CommandCall& c) { answer(c, w.scale_factor()); }},
        {"is_maximized", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_maximized()); }},
        {"is_minimized", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_minimized()); }},
        {"is_fullscreen", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_fullscreen()); }},
        {"is_decorated", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_decorated()); }},
        {"is_visible", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_visible()); }},
        {"is_resizable", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_resizable()); }},
        {"is_focused", [](PlatformWindow& w, CommandCall& c) { answer(c, w.is_focused()); }},
        {"show", [](PlatformWindow& w, CommandCall& c) { answer(c, w.show()); }},
        {"hide", [](PlatformWindow& w, CommandCall& c) { answer(c, w.hide()); }},
        {"set_focus", [](PlatformWindow& w, CommandCall& c) { answer(c, w.focus()); }},
        {"maximize", [](PlatformWindow& w, CommandCall& c) { answer(c, w.maximize()); }},
        {"close", [](PlatformWindow& w, CommandCall& c) { answer(c, w.close()); }},
        {"set_title",
         [](PlatformWindow& w, CommandCall& c) {
             const json* args = c.json_args();
             if (!args || !args->is_object() || !args->contains("value") || !(*args)["value"].is_string())
                 return c.reply.reject("invalid args `value` for command `set_title`: expected a string");
             answer(c, w.set_title((*args)["value"].get<std::string>()));
         }},
    };
    return commands;
}

// The window a call addresses: "label" in its arguments, or the caller's.
std::shared_ptr<Window> target_window(App& app, const CommandCall& call) {
    const json* args = call.json_args();
    if (args && args->is_object()) {
        auto label = args->find("label");
        if (label != args->end() && label->is_string()) return app.get_window(label->get<std::string>());
    }
    return call.window;
}

}  // namespace

bool WindowService::handle_command(App& app, std::string_view command, CommandCall& call) {
    if (command == "get_all_windows") {
        json labels = json::array();
        for (const auto& window : app.windows()) labels.push_back(window->label());
        call.reply.resolve(labels);
        return true;
    }
    if (command == "available_monitors" || command == "primary_monitor" || command == "current_monitor") {
        auto monitors = app.platform().monitors();
        if (!monitors) {
            call.reply.reject(monitors.error().message);
        } else if (command == "available_monitors") {
            json list = json::array();
            for (const auto& monitor : *monitors) list.push_back(to_json(monitor));
            call.reply.resolve(list);
        } else {
            call.reply.resolve(monitors->empty() ? json(nullptr) : to_json(monitors->front()));
        }
        return true;
    }
    auto found = window_commands().find(command);
    if (found == window_commands().end()) return false;
    auto window = target_window(app, call);
    if (!window) {
        call.reply.reject("window not found");
        return true;
    }
    found->second(window->native(), call);
    return true;
}

}  // namespace zarn::app
