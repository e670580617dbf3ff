#include "desktop/src/lib/commands.h"

#include <string>

namespace zarn::desktop {
namespace {

using nlohmann::json;

constexpr const char* kReloadScript = "window.location.reload();";

std::string invalid_args(const std::string& key, const std::string& command, const std::string& detail) {
    return "invalid args `" + key + "` for command `" + command + "`: " + detail;
}

// How the JSON reader describes a value it did not expect.
std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
        case json::value_t::number_float: return "floating point `" + value.dump() + "`";
        case json::value_t::array: return "sequence";
        case json::value_t::object: return "map";
        case json::value_t::binary: return "byte array";
        default: return "value";
    }
}

// Reads the required string argument `key`, or says why it cannot.
Result<std::string> string_argument(const app::CommandCall& call, const std::string& command, const std::string& key) {
    if (call.has_bytes_payload()) {
        return make_error(invalid_args(key, command,
                                       "command " + command + " expected a value for key " + key +
                                           " but the IPC call used a bytes payload"));
    }
    const json* args = call.json_args();
    const json* value = nullptr;
    if (args && args->is_object()) {
        auto found = args->find(key);
        if (found != args->end()) value = &*found;
    }
    if (!value) return make_error(invalid_args(key, command, "command " + command + " missing required key " + key));
    if (!value->is_string()) {
        return make_error(invalid_args(key, command, "invalid type: " + describe(*value) + ", expected a borrowed string"));
    }
    return value->get<std::string>();
}

void greet(app::CommandCall& call) {
    auto name = string_argument(call, "greet", "name");
    if (!name) return call.reply.reject(name.error().message);
    call.reply.resolve("Hello, " + *name + "! You've been greeted from " + kNativeLanguage + "!");
}

void reload_webview(app::CommandCall& call) {
    if (!call.window) return call.reply.reject("the current web view is not the web view of a window");
    if (auto ok = call.window->evaluate_script(kReloadScript); !ok)
        return call.reply.reject("Failed to reload webview: " + ok.error().message);
    call.reply.resolve(nullptr);
}

}  // namespace

bool dispatch_command(app::App& /*app*/, app::CommandCall& call) {
    if (call.name == "greet") greet(call);
    else if (call.name == "reload_webview") reload_webview(call);
    else return false;
    return true;
}

}  // namespace zarn::desktop
