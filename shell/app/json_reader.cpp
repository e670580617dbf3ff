/*
 * Reads typed values out of one JSON object while collecting two things: the keys asked for and
 * the first error. The reads return nothing, so a caller runs them all and then calls finish,
 * which adds the unknown-key check and hands back the outcome. The object is held by reference and
 * must outlive the reader.
 */
#include "shell/app/json_reader.h"

namespace zarn::app {

JsonObjectReader::JsonObjectReader(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) error_ = path_ + " must be an object";
}

const nlohmann::json* JsonObjectReader::take(const char* key) {
    if (!object_.is_object()) return nullptr;
    // Recorded before the lookup, so a key that is absent or null still counts as known in finish.
    // Null then reads as absent.
    seen_.insert(key);
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

void JsonObjectReader::fail(const std::string& key, const std::string& message) {
    // A later error never replaces the first. Path "app" and key "width" give "app.width: ...".
    if (!error_) error_ = path_ + "." + key + ": " + message;
}

// In the scalar reads, `out` keeps the caller's default when the key is absent, null or of the
// wrong type.
void JsonObjectReader::read(const char* key, std::string& out) {
    if (const auto* value = take(key)) {
        if (value->is_string()) out = value->get<std::string>();
        else fail(key, "expected a string");
    }
}

void JsonObjectReader::read(const char* key, std::optional<std::string>& out) {
    if (const auto* value = take(key)) {
        if (value->is_string()) out = value->get<std::string>();
        else fail(key, "expected a string or null");
    }
}

void JsonObjectReader::read(const char* key, bool& out) {
    if (const auto* value = take(key)) {
        if (value->is_boolean()) out = value->get<bool>();
        else fail(key, "expected a boolean");
    }
}

void JsonObjectReader::read(const char* key, std::optional<bool>& out) {
    if (const auto* value = take(key)) {
        if (value->is_boolean()) out = value->get<bool>();
        else fail(key, "expected a boolean or null");
    }
}

void JsonObjectReader::read(const char* key, double& out) {
    if (const auto* value = take(key)) {
        if (value->is_number()) out = value->get<double>();
        else fail(key, "expected a number");
    }
}

void JsonObjectReader::read(const char* key, std::optional<double>& out) {
    if (const auto* value = take(key)) {
        if (value->is_number()) out = value->get<double>();
        else fail(key, "expected a number or null");
    }
}

void JsonObjectReader::read(const char* key, std::vector<std::string>& out) {
    if (const auto* value = take(key)) {
        if (!value->is_array()) return fail(key, "expected an array of strings");
        // A given array replaces the default list instead of adding to it. A bad item stops the
        // read with the earlier items already stored.
        out.clear();
        for (const auto& item : *value) {
            if (!item.is_string()) return fail(key, "expected an array of strings");
            out.push_back(item.get<std::string>());
        }
    }
}

Result<void> JsonObjectReader::finish() {
    // Unknown keys are looked for only when no read has failed, so a type error is reported ahead
    // of a stray key.
    if (!error_ && object_.is_object()) {
        for (const auto& [key, value] : object_.items()) {
            if (!seen_.contains(key)) {
                error_ = path_ + ": unknown key \"" + key + "\"";
                break;
            }
        }
    }
    if (error_) return make_error(*error_);
    return success();
}

}  // namespace zarn::app
