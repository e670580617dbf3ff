/*
 * Answers page commands about web views. Listing them needs no target and is answered first; the
 * other commands find their window through target_window and then ask its native window for the
 * position, the size or the inspector. Failures become a rejected reply and still return true,
 * since false means that the command is not one of this service's.
 */
#include "shell/app/builtin/webview_service.h"

#include "shell/app/app.h"
#include "shell/app/builtin/target_window.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// T is deduced from both the result and the converter, so a converter for another type does not
// compile.
template <class T>
void answer(CommandCall& call, const Result<T>& result, json (*to_json)(const T&)) {
    if (!result) call.reply.reject(result.error().message);
    else call.reply.resolve(to_json(result.value()));
}

json position_json(const platform::PhysicalPosition& p) { return {{"x", p.x}, {"y", p.y}}; }
json size_json(const platform::PhysicalSize& s) { return {{"width", s.width}, {"height", s.height}}; }

}  // namespace

bool WebviewService::handle_command(App& app, std::string_view command, CommandCall& call) {
    if (command == "get_all_webviews") {
        json webviews = json::array();
        for (const auto& window : app.windows())
            webviews.push_back({{"label", window->label()}, {"windowLabel", window->label()}});
        call.reply.resolve(webviews);
        return true;
    }
    if (command != "webview_position" && command != "webview_size" && command != "internal_toggle_devtools")
        return false;
    // Refused before the window is looked up, so the page gets the same text whatever label it
    // sent.
    if (command == "internal_toggle_devtools" && inspector_ == InspectorAccess::Refused) {
        call.reply.reject(kInspectorRefusedText);
        return true;
    }
    // A web view bears its window's label, so it is found like a window.
    auto window = target_window(app, call, command);
    if (!window) {
        call.reply.reject(window.error().message);
        return true;
    }
    // The shared pointer in window keeps the Window object alive while its native window is used
    // below.
    platform::PlatformWindow& native = (*window)->native();
    if (command == "webview_position") {
        answer(call, native.webview_position(), position_json);
    } else if (command == "webview_size") {
        answer(call, native.webview_size(), size_json);
    } else if (auto toggled = native.toggle_devtools(); !toggled) {
        call.reply.reject(toggled.error().message);
    } else {
        call.reply.resolve(nullptr);
    }
    return true;
}

}  // namespace zarn::app
