/*
 * Turns the page's event name and target arguments into checked values, or into an error worded
 * for the page. Names are read as required strings and then tested character by character. Targets
 * come in two forms, a bare label or an object with a kind, and the object form is handed to
 * target_from_object. The JSON type is tested before each get, since nlohmann::json throws when
 * asked for a string it does not hold.
 */
#include "shell/app/events/event_args.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shell/app/command_args.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using Kind = EventTarget::Kind;

// Spellings are matched exactly, so "window" is an unknown variant. The error texts below repeat
// this list by hand and must change along with it.
constexpr std::array<std::pair<std::string_view, Kind>, 5> kKinds = {{
    {"Any", Kind::Any},
    {"AnyLabel", Kind::AnyLabel},
    {"App", Kind::App},
    {"Window", Kind::Window},
    {"Webview", Kind::Webview},
}};

// Explicit ASCII ranges keep the result independent of the locale. Each byte of a multi-byte UTF-8
// character falls outside them, so "café" is refused.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
}

bool is_labelled(Kind kind) { return kind == Kind::AnyLabel || kind == Kind::Window || kind == Kind::Webview; }

Result<EventTarget> target_from_object(const json& value, std::string_view command, std::string_view key) {
    auto kind_value = value.find("kind");
    if (kind_value == value.end() || !kind_value->is_string()) {
        return make_error(
            invalid_args_text(key, command, "the target's `kind` must be one of Any, AnyLabel, App, Window, Webview"));
    }
    const std::string kind_name = kind_value->get<std::string>();
    auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& k) { return k.first == kind_name; });
    if (kind == kKinds.end()) {
        return make_error(invalid_args_text(key, command,
                                            "unknown variant " + describe_json_value(*kind_value) +
                                                ", expected one of Any, AnyLabel, App, Window, Webview"));
    }
    EventTarget target{kind->second, {}};
    // Any and App return before the label is looked at, so one sent with them is ignored, whatever
    // its type, and the target's label stays empty.
    if (!is_labelled(target.kind)) return target;
    auto label = value.find("label");
    // The order matters: the end iterator must be ruled out before it is followed, and the type
    // checked before the string is read.
    if (label == value.end() || !label->is_string() || label->get<std::string>().empty()) {
        const std::string found = label == value.end() ? "nothing" : describe_json_value(*label);
        return make_error(invalid_args_text(
            key, command, "a target of kind " + kind_name + " needs a non-empty string `label`, found " + found));
    }
    target.label = label->get<std::string>();
    return target;
}

}  // namespace

bool is_valid_event_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), is_name_char);
}

Result<std::string> event_name_arg(const CommandCall& call, std::string_view command, std::string_view key) {
    auto name = required_string_arg(call, command, key);
    if (!name) return name;
    if (!is_valid_event_name(*name)) {
        // The name is wrapped in a JSON value again so that the message describes it in the same
        // form as other refused values.
        return make_error(invalid_args_text(
            key, command,
            "invalid event name " + describe_json_value(json(*name)) +
                ": event names must be non-empty and use only letters, digits, '-', '/', ':' and '_'"));
    }
    return name;
}

Result<EventTarget> event_target_arg(const CommandCall& call, std::string_view command, std::string_view key,
                                     std::optional<EventTarget> fallback) {
    auto found = find_arg(call, command, key);
    if (!found) return std::move(found).error();
    const json* value = *found;
    // A null pointer means the key was absent; a JSON null is treated alike, so a page may send
    // either to get the fallback.
    if (!value || value->is_null()) {
        if (fallback) return *fallback;
        return make_error(missing_arg_text(key, command));
    }
    // A bare string is shorthand: "main" gives the same target as {kind: "AnyLabel", label:
    // "main"}.
    if (value->is_string()) {
        std::string label = value->get<std::string>();
        if (label.empty()) return make_error(invalid_args_text(key, command, "the target label is empty"));
        return EventTarget::any_label(std::move(label));
    }
    if (value->is_object()) return target_from_object(*value, command, key);
    return make_error(invalid_args_text(
        key, command, "invalid type: " + describe_json_value(*value) + ", expected a label or {kind, label}"));
}

}  // namespace zarn::app
