#include "shell/app/command_args.h"

namespace zarn::app {
namespace {

using nlohmann::json;

std::string bytes_payload_reason(const std::string& command, const std::string& key) {
    return "command " + command + " expected a value for key " + key + " but the IPC call used a bytes payload";
}

// The argument `key` of a JSON call, or null when it is absent.
const json* find_argument(const CommandCall& call, const std::string& key) {
    const json* args = call.json_args();
    if (!args || !args->is_object()) return nullptr;
    auto found = args->find(key);
    return found == args->end() ? nullptr : &*found;
}

}  // namespace

std::string invalid_args_message(const std::string& key, const std::string& command, const std::string& reason) {
    return "invalid args `" + key + "` for command `" + command + "`: " + reason;
}

std::string describe_json_value(const json& value) {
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

Result<std::string> required_string_argument(const CommandCall& call, const std::string& command,
                                             const std::string& key) {
    if (call.has_bytes_payload()) return make_error(invalid_args_message(key, command, bytes_payload_reason(command, key)));
    const json* value = find_argument(call, key);
    if (!value) return make_error(invalid_args_message(key, command, "command " + command + " missing required key " + key));
    if (!value->is_string()) {
        return make_error(invalid_args_message(
            key, command, "invalid type: " + describe_json_value(*value) + ", expected a borrowed string"));
    }
    return value->get<std::string>();
}

Result<std::optional<std::string>> optional_string_argument(const CommandCall& call, const std::string& command,
                                                            const std::string& key) {
    if (call.has_bytes_payload()) return make_error(invalid_args_message(key, command, bytes_payload_reason(command, key)));
    const json* value = find_argument(call, key);
    if (!value || value->is_null()) return std::optional<std::string>();
    if (!value->is_string()) {
        return make_error(
            invalid_args_message(key, command, "invalid type: " + describe_json_value(*value) + ", expected a string"));
    }
    return std::optional<std::string>(value->get<std::string>());
}

}  // namespace zarn::app
