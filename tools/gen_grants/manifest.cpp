/*
 * Loads one permission manifest and derives its permissions. load_manifest checks the key and each
 * command name, then enters an allow and a deny permission per command, both pointing back to the
 * command as originally spelled. Members of the default set are kept as text here, because they
 * may name other manifests; the resolver expands and checks them.
 */
#include "tools/gen_grants/manifest.h"

#include <algorithm>

#include "tools/gen_grants/json_file.h"

namespace zarn::gen_grants {

namespace {

bool is_command_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Colons may separate parts but not stand at either end, as the resolver splits an identifier at
// its last colon to get the key.
bool is_manifest_key(std::string_view key) {
    return !key.empty() && key.front() != ':' && key.back() != ':' && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == ':';
    });
}

// "open_url" becomes "open-url". Command names can't contain "-", so two different commands never
// end up with the same permission name.
std::string hyphenated(std::string_view command) {
    std::string name(command);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

}  // namespace

// "core:window" gives "window", while "core" and "shell" lack the prefix and stay as they are.
std::string Manifest::service() const {
    constexpr std::string_view core_prefix = "core:";
    return key.starts_with(core_prefix) ? key.substr(core_prefix.size()) : key;
}

Result<Manifest> load_manifest(const std::filesystem::path& file) {
    auto document = read_json_object(file);
    if (!document) {
        return std::move(document).error();
    }
    if (auto members = check_members(*document, file, {"manifest", "description", "commands", "default"}); !members) {
        return std::move(members).error();
    }
    Manifest manifest;
    manifest.file = file;
    auto key = read_string(*document, "manifest", file);
    if (!key) {
        return std::move(key).error();
    }
    if (!is_manifest_key(*key)) {
        return file_error(file, "malformed: manifest key '" + *key + "' must be lower case");
    }
    manifest.key = std::move(key).value();
    auto commands = read_string_array(*document, "commands", file, Presence::Required);
    if (!commands) {
        return std::move(commands).error();
    }
    manifest.commands = std::move(commands).value();
    for (const std::string& command : manifest.commands) {
        if (!is_command_name(command)) {
            return file_error(file,
                              "malformed: command name '" + command + "' must use lower case letters, digits and '_'");
        }
        const std::string name = hyphenated(command);
        // emplace leaves an existing entry in place and reports false, which reveals a repeated
        // command. Testing the allow name is enough, since both names come from the same command.
        const bool fresh =
            manifest.permissions.emplace("allow-" + name, Permission{PermissionKind::Allow, command}).second;
        manifest.permissions.emplace("deny-" + name, Permission{PermissionKind::Deny, command});
        if (!fresh) {
            return file_error(file, "malformed: command '" + command + "' is listed twice");
        }
    }
    auto default_set = read_string_array(*document, "default", file, Presence::Required);
    if (!default_set) {
        return std::move(default_set).error();
    }
    manifest.default_set = std::move(default_set).value();
    return manifest;
}

}  // namespace zarn::gen_grants
