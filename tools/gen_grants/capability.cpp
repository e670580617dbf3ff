/*
 * Loads one capability file into a Capability, checking its shape on the way. load_capability
 * first rejects unknown fields, then reads the known ones one at a time and stops at the first
 * error. Remote URL patterns take an extra step: read_remote_urls passes each through substitute,
 * so later stages see finished text. Permission identifiers are stored as written; whether they
 * exist is settled when they are resolved against the manifests.
 */
#include "tools/gen_grants/capability.h"

#include "tools/gen_grants/json_file.h"

namespace zarn::gen_grants {

namespace {

// A missing "remote" gives an empty list, but once the object is present its "urls" array is
// required, though it may be empty.
Result<std::vector<std::string>> read_remote_urls(const nlohmann::json& document, const std::filesystem::path& file,
                                                  const Definitions& definitions) {
    const auto remote = document.find("remote");
    if (remote == document.end()) {
        return std::vector<std::string>{};
    }
    if (!remote->is_object()) {
        return file_error(file, "malformed: \"remote\" must be an object");
    }
    if (auto members = check_members(*remote, file, {"urls"}); !members) {
        return std::move(members).error();
    }
    auto urls = read_string_array(*remote, "urls", file, Presence::Required);
    if (!urls) {
        return std::move(urls).error();
    }
    for (std::string& url : *urls) {
        auto replaced = substitute(url, definitions, file);
        if (!replaced) {
            return std::move(replaced).error();
        }
        url = std::move(replaced).value();
    }
    return urls;
}

}  // namespace

// Copies literal text and looked-up values into the result in a single left-to-right pass. With
// HOST defined as "localhost", "${HOST}/app" has open at 0 and close at 6, so the name is the 4
// characters from 2; scanning resumes at 7 and the result is "localhost/app".
Result<std::string> substitute(std::string_view text, const Definitions& definitions,
                               const std::filesystem::path& file) {
    std::string result;
    std::size_t position = 0;
    while (position < text.size()) {
        // A "$" without a following "{" is ordinary text.
        const std::size_t open = text.find("${", position);
        if (open == std::string_view::npos) {
            result.append(text.substr(position));
            break;
        }
        result.append(text.substr(position, open - position));
        const std::size_t close = text.find('}', open + 2);
        if (close == std::string_view::npos) {
            return file_error(file, "unterminated placeholder in '" + std::string(text) + "'");
        }
        const std::string_view name = text.substr(open + 2, close - open - 2);
        const auto value = definitions.find(name);
        if (value == definitions.end()) {
            return file_error(file, "unknown placeholder ${" + std::string(name) + "} in '" + std::string(text) +
                                        "' (no --define " + std::string(name) + "=...)");
        }
        result.append(value->second);
        // Scanning continues in the input, not in the inserted value, so a value that itself
        // contains "${" is copied unchanged and can't cause a loop.
        position = close + 1;
    }
    return result;
}

Result<Capability> load_capability(const std::filesystem::path& file, const Definitions& definitions) {
    auto document = read_json_object(file);
    if (!document) {
        return std::move(document).error();
    }
    if (auto members = check_members(
            *document, file, {"identifier", "description", "windows", "webviews", "local", "remote", "permissions"});
        !members) {
        return std::move(members).error();
    }
    Capability capability;
    capability.file = file;
    auto identifier = read_string(*document, "identifier", file);
    if (!identifier) {
        return std::move(identifier).error();
    }
    capability.identifier = std::move(identifier).value();
    auto windows = read_string_array(*document, "windows", file, Presence::Required);
    if (!windows) {
        return std::move(windows).error();
    }
    capability.windows = std::move(windows).value();
    auto webviews = read_string_array(*document, "webviews", file, Presence::Optional);
    if (!webviews) {
        return std::move(webviews).error();
    }
    capability.webviews = std::move(webviews).value();
    const auto local = document->find("local");
    if (local != document->end() && !local->is_boolean()) {
        return file_error(file, "malformed: \"local\" must be true or false");
    }
    // An absent "local" means false, so local pages get nothing unless the file says so.
    capability.local = local != document->end() && local->get<bool>();
    auto remote = read_remote_urls(*document, file, definitions);
    if (!remote) {
        return std::move(remote).error();
    }
    capability.remote_urls = std::move(remote).value();
    auto permissions = read_string_array(*document, "permissions", file, Presence::Required);
    if (!permissions) {
        return std::move(permissions).error();
    }
    capability.permissions = std::move(permissions).value();
    return capability;
}

}  // namespace zarn::gen_grants
