/*
 * Reads typed arguments out of a page command's JSON and words the errors for those that do not
 * fit. The readers here start at find_arg, directly or through another reader, and it separates an
 * unusable payload from a key that is merely absent. The optional readers turn an absent key or a
 * null into an empty optional, and the required u32 and bool readers build on them and report that
 * case as a missing key. Values are not coerced between JSON types, and the error texts share the
 * frame made by invalid_args_text.
 */
#include "shell/app/command_args.h"

#include <cmath>
#include <limits>

namespace zarn::app {
using nlohmann::json;

std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view detail) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(detail);
}

// There are three outcomes: an error for a bytes payload, a null pointer for an absent key, and
// otherwise a pointer to the value, which may itself be JSON null. The pointer refers into the
// call's own arguments, so it must not be used after they are gone.
Result<const json*> find_arg(const CommandCall& call, std::string_view command, std::string_view key) {
    if (call.has_bytes_payload()) {
        return make_error(invalid_args_text(key, command,
                                            "command " + std::string(command) + " expected a value for key " +
                                                std::string(key) + " but the IPC call used a bytes payload"));
    }
    const json* args = call.json_args();
    // Arguments that are not an object, such as an array, have no keys, so they count as the key
    // being absent.
    if (!args || !args->is_object()) return static_cast<const json*>(nullptr);
    auto found = args->find(key);
    return found == args->end() ? nullptr : &*found;
}

Result<const json*> required_arg(const CommandCall& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return std::move(value).error();
    // The pointer is tested first because an absent key leaves nothing to ask is_null of.
    if (!*value || (*value)->is_null()) return make_error(missing_arg_text(key, command));
    return *value;
}

std::string missing_arg_text(std::string_view key, std::string_view command) {
    return invalid_args_text(key, command,
                             "command " + std::string(command) + " missing required key " + std::string(key));
}

std::string describe_json_value(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
        case json::value_t::number_float: return "floating point `" + value.dump() + "`";
        // dump throws on text that is not valid UTF-8 unless told to replace the bad bytes, and
        // describing a wrong argument must not fail itself. It also adds the quotes and escapes.
        case json::value_t::string: return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
        // Arrays and objects are named by kind only, so a large argument does not end up in the
        // error text.
        case json::value_t::array: return "sequence";
        case json::value_t::object: return "map";
        case json::value_t::binary: return "byte array";
        default: return "value";
    }
}

Result<std::string> required_string_arg(const CommandCall& call, std::string_view command, std::string_view key,
                                        std::string_view expected) {
    auto value = find_arg(call, command, key);
    if (!value) return std::move(value).error();
    // Only an absent key is missing here. A null goes on to the type check and is reported as
    // "invalid type: null", unlike in required_u32_arg, where null counts as missing.
    if (!*value) {
        return make_error(missing_arg_text(key, command));
    }
    if (!(*value)->is_string()) {
        return make_error(invalid_args_text(
            key, command, "invalid type: " + describe_json_value(**value) + ", expected " + std::string(expected)));
    }
    return (*value)->get<std::string>();
}

Result<std::optional<std::string>> optional_string_arg(const CommandCall& call, std::string_view command,
                                                       std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return std::move(value).error();
    const json* found = *value;
    if (!found || found->is_null()) return std::optional<std::string>();
    if (!found->is_string()) {
        return make_error(
            invalid_args_text(key, command, "invalid type: " + describe_json_value(*found) + ", expected a string"));
    }
    return std::optional<std::string>(found->get<std::string>());
}

Result<std::optional<std::uint32_t>> optional_u32_arg(const CommandCall& call, std::string_view command,
                                                      std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return std::move(value).error();
    const json* found = *value;
    if (!found || found->is_null()) return std::optional<std::uint32_t>();
    // Kept in 64 bits so that values are compared before they are narrowed: 4294967295 is
    // accepted, while 4294967296 is refused instead of wrapping to 0.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    // Parsed text holds non-negative integers as unsigned; values built in
    // code may hold them as signed.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() <= kMax)
        return std::optional<std::uint32_t>(static_cast<std::uint32_t>(found->get<std::uint64_t>()));
    // is_number_integer is true for unsigned values too, so they are excluded here to keep
    // get<std::int64_t> to values stored as signed.
    if (found->is_number_integer() && !found->is_number_unsigned() && found->get<std::int64_t>() >= 0 &&
        static_cast<std::uint64_t>(found->get<std::int64_t>()) <= kMax)
        return std::optional<std::uint32_t>(static_cast<std::uint32_t>(found->get<std::int64_t>()));
    // An integer of the wrong range is a wrong value; anything else a wrong type.
    const char* kind = found->is_number_integer() ? "invalid value: " : "invalid type: ";
    return make_error(invalid_args_text(key, command, kind + describe_json_value(*found) + ", expected u32"));
}

Result<std::uint32_t> required_u32_arg(const CommandCall& call, std::string_view command, std::string_view key) {
    auto value = optional_u32_arg(call, command, key);
    if (!value) return std::move(value).error();
    if (!*value) {
        return make_error(missing_arg_text(key, command));
    }
    return **value;
}

Result<std::optional<bool>> optional_bool_arg(const CommandCall& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return std::move(value).error();
    const json* found = *value;
    if (!found || found->is_null()) return std::optional<bool>();
    // Numbers and strings are not read as truth values: 1 and "true" are both refused.
    if (!found->is_boolean()) {
        return make_error(
            invalid_args_text(key, command, "invalid type: " + describe_json_value(*found) + ", expected a boolean"));
    }
    return std::optional<bool>(found->get<bool>());
}

Result<bool> required_bool_arg(const CommandCall& call, std::string_view command, std::string_view key) {
    auto value = optional_bool_arg(call, command, key);
    if (!value) return std::move(value).error();
    // Tests whether there is a value, not what it is; an argument of false passes and is returned
    // as false.
    if (!*value) {
        return make_error(missing_arg_text(key, command));
    }
    return **value;
}

Result<double> required_f64_arg(const CommandCall& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return std::move(value).error();
    const json* found = *value;
    if (!found || found->is_null()) {
        return make_error(missing_arg_text(key, command));
    }
    if (!found->is_number()) {
        return make_error(
            invalid_args_text(key, command, "invalid type: " + describe_json_value(*found) + ", expected f64"));
    }
    // Integers are accepted and converted, so beyond 2^53 they may be rounded to the nearest
    // double.
    const double number = found->get<double>();
    // Callers can then compare ranges without a NaN slipping through, since comparisons with NaN
    // are false. The text leaves the number out because dump writes infinities and NaN as null.
    if (!std::isfinite(number))
        return make_error(invalid_args_text(key, command, "invalid value: a number out of range, expected f64"));
    return number;
}

}  // namespace zarn::app
