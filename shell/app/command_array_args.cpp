/*
 * Reads a command argument that must be an array and copies it into a vector, refusing the whole
 * argument at the first element that does not fit. Both public readers go through find_array,
 * which deals with a missing value and a wrong outer type, and then check the elements themselves.
 * Nothing partial is returned: the vector reaches the caller only after the last element has
 * passed.
 */
#include "shell/app/command_array_args.h"

#include "shell/app/command_args.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// The array `key`, or the refusal of a missing value or of another type.
Result<const json*> find_array(const CommandCall& call, std::string_view command, std::string_view key,
                               std::string_view expected) {
    auto found = required_arg(call, command, key);
    if (!found) return std::move(found).error();
    // The pointer can be followed here because required_arg has already refused an absent or null
    // value.
    if (!(*found)->is_array()) {
        return make_error(invalid_args_text(
            key, command, "invalid type: " + describe_json_value(**found) + ", expected " + std::string(expected)));
    }
    return found;
}

std::string at_index(std::size_t index) { return " at index " + std::to_string(index); }

}  // namespace

Result<std::vector<std::string>> required_string_array_arg(const CommandCall& call, std::string_view command,
                                                           std::string_view key) {
    auto array = find_array(call, command, key, "a sequence of strings");
    if (!array) return std::move(array).error();
    std::vector<std::string> strings;
    strings.reserve((*array)->size());
    for (std::size_t i = 0; i < (*array)->size(); ++i) {
        const json& element = (**array)[i];
        if (!element.is_string()) {
            return make_error(invalid_args_text(
                key, command, "invalid type: " + describe_json_value(element) + at_index(i) + ", expected a string"));
        }
        strings.push_back(element.get<std::string>());
    }
    return strings;
}

Result<std::vector<std::uint8_t>> required_byte_array_arg(const CommandCall& call, std::string_view command,
                                                          std::string_view key) {
    auto array = find_array(call, command, key, "a sequence of bytes");
    if (!array) return std::move(array).error();
    std::vector<std::uint8_t> bytes;
    bytes.reserve((*array)->size());
    for (std::size_t i = 0; i < (*array)->size(); ++i) {
        const json& element = (**array)[i];
        // A JSON integer is held as unsigned or as signed, and each is compared in its own type,
        // so a huge unsigned value cannot wrap into range and -1 fails the lower bound. A
        // floating-point 7.0 is refused although its value would fit.
        bool is_byte = element.is_number_unsigned() ? element.get<std::uint64_t>() <= 255
                       : element.is_number_integer()
                           ? element.get<std::int64_t>() >= 0 && element.get<std::int64_t>() <= 255
                           : false;
        if (!is_byte) {
            // 256 is an integer out of range, so it reads "invalid value"; 7.5 or a string reads
            // "invalid type".
            const char* kind = element.is_number_integer() ? "invalid value: " : "invalid type: ";
            return make_error(invalid_args_text(
                key, command, kind + describe_json_value(element) + at_index(i) + ", expected a byte (0 to 255)"));
        }
        bytes.push_back(static_cast<std::uint8_t>(element.get<std::uint64_t>()));
    }
    return bytes;
}

}  // namespace zarn::app
