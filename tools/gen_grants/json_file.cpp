/*
 * Reads JSON inputs and turns every shape problem into an error built by file_error. Callers start
 * with read_json_object, which guarantees an object, then use check_members to refuse unknown
 * fields and the typed readers to copy values out. The readers test a value's type before
 * extracting it, so a wrong type becomes a returned error instead of an exception from the JSON
 * library.
 */
#include "tools/gen_grants/json_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zarn::gen_grants {

Error file_error(const std::filesystem::path& file, std::string_view detail) {
    return make_error(file.string() + ": " + std::string(detail));
}

Result<nlohmann::json> read_json_object(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return file_error(file, "cannot be read");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    nlohmann::json document;
    // The parser reports bad syntax by throwing, and the exception stops here. An empty file is
    // bad syntax as well.
    try {
        document = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& error) {
        return file_error(file, std::string("malformed JSON: ") + error.what());
    }
    if (!document.is_object()) {
        return file_error(file, "malformed: the top level must be a JSON object");
    }
    return document;
}

Result<void> check_members(const nlohmann::json& object, const std::filesystem::path& file,
                           std::initializer_list<std::string_view> known) {
    // This checks names alone; missing fields and wrong types are left to the typed readers.
    for (const auto& member : object.items()) {
        if (std::find(known.begin(), known.end(), member.key()) == known.end()) {
            return file_error(file, "malformed: unknown field \"" + member.key() + "\"");
        }
    }
    return success();
}

Result<std::string> read_string(const nlohmann::json& object, std::string_view name,
                                const std::filesystem::path& file) {
    const auto member = object.find(name);
    // The order matters: get_ref throws on a value that isn't a string, so the type test must come
    // before the emptiness test.
    if (member == object.end() || !member->is_string() || member->get_ref<const std::string&>().empty()) {
        return file_error(file, "malformed: \"" + std::string(name) + "\" must be a non-empty string");
    }
    return member->get<std::string>();
}

Result<std::vector<std::string>> read_string_array(const nlohmann::json& object, std::string_view name,
                                                   const std::filesystem::path& file, Presence presence) {
    const auto member = object.find(name);
    // Optional excuses absence only. A member that is present with another type, null included,
    // still fails below.
    if (member == object.end() && presence == Presence::Optional) {
        return std::vector<std::string>{};
    }
    const Error malformed = file_error(file, "malformed: \"" + std::string(name) + "\" must be an array of strings");
    if (member == object.end() || !member->is_array()) {
        return malformed;
    }
    std::vector<std::string> values;
    values.reserve(member->size());
    // One element of the wrong type fails the whole array. Empty strings are accepted as elements.
    for (const auto& element : *member) {
        if (!element.is_string()) {
            return malformed;
        }
        values.push_back(element.get<std::string>());
    }
    return values;
}

}  // namespace zarn::gen_grants
