/*
 * Finds well-known directories from an injected environment and translates between their enum
 * values and page names. A lookup enters at locate_base_directory, which makes a short-lived
 * Locator and turns an empty result into an error. Locator::find picks the rule for a directory: a
 * path variable, a default under the home directory, an entry in user-dirs.dirs, or an application
 * folder below another base directory. The last two call find again for their base, one step deep,
 * since config, data, cache and state resolve from variables alone. Nothing is cached here, so a
 * lookup asks the environment afresh.
 */
#include "shell/app/paths/base_directories.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "shell/app/paths/posix_path.h"
#include "shell/app/paths/user_dirs_file.h"

namespace zarn::app::paths {
namespace {

// The size must match the rows: a spare slot would be value-initialized to config with an empty
// name. Row order is also the order in base_directory_names.
constexpr std::array<std::pair<BaseDirectory, std::string_view>, 21> kNames = {{
    {BaseDirectory::config, "config"},
    {BaseDirectory::data, "data"},
    {BaseDirectory::local_data, "localData"},
    {BaseDirectory::cache, "cache"},
    {BaseDirectory::state, "state"},
    {BaseDirectory::runtime, "runtime"},
    {BaseDirectory::home, "home"},
    {BaseDirectory::desktop, "desktop"},
    {BaseDirectory::document, "document"},
    {BaseDirectory::download, "download"},
    {BaseDirectory::picture, "picture"},
    {BaseDirectory::audio, "audio"},
    {BaseDirectory::video, "video"},
    {BaseDirectory::template_, "template"},
    {BaseDirectory::public_share, "publicShare"},
    {BaseDirectory::temp, "temp"},
    {BaseDirectory::app_config, "appConfig"},
    {BaseDirectory::app_data, "appData"},
    {BaseDirectory::app_local_data, "appLocalData"},
    {BaseDirectory::app_cache, "appCache"},
    {BaseDirectory::app_log, "appLog"},
}};

// A path variable's value when it is set to an absolute path; the rules
// say relative values are to be ignored.
std::optional<std::string> absolute_variable(const DirectoryEnvironment& environment, const std::string& name) {
    auto value = environment.variable(name);
    // An unset variable and a relative value end the same way, so callers that have a default use
    // it in both cases.
    if (!value || !is_absolute(*value)) return std::nullopt;
    return normalize_without_trailing_slash(*value);
}

// Holds a reference and a view, so it must not outlive the environment or the identifier.
class Locator {
public:
    Locator(const DirectoryEnvironment& environment, std::string_view identifier)
        : environment_(environment), identifier_(identifier) {}

    std::optional<std::string> find(BaseDirectory directory) const {
        switch (directory) {
            case BaseDirectory::config: return xdg_home("XDG_CONFIG_HOME", ".config");
            case BaseDirectory::data:
            case BaseDirectory::local_data: return xdg_home("XDG_DATA_HOME", ".local/share");
            case BaseDirectory::cache: return xdg_home("XDG_CACHE_HOME", ".cache");
            case BaseDirectory::state: return xdg_home("XDG_STATE_HOME", ".local/state");
            // No default: without an absolute XDG_RUNTIME_DIR there is no result.
            case BaseDirectory::runtime: return absolute_variable(environment_, "XDG_RUNTIME_DIR");
            case BaseDirectory::home: return home();
            case BaseDirectory::desktop: return user_folder("DESKTOP", "Desktop");
            case BaseDirectory::document: return user_folder("DOCUMENTS");
            case BaseDirectory::download: return user_folder("DOWNLOAD");
            case BaseDirectory::picture: return user_folder("PICTURES");
            case BaseDirectory::audio: return user_folder("MUSIC");
            case BaseDirectory::video: return user_folder("VIDEOS");
            case BaseDirectory::template_: return user_folder("TEMPLATES");
            case BaseDirectory::public_share: return user_folder("PUBLICSHARE");
            // Has a result in every environment, since /tmp is the last resort.
            case BaseDirectory::temp: return absolute_variable(environment_, "TMPDIR").value_or("/tmp");
            case BaseDirectory::app_config: return app_folder(BaseDirectory::config);
            case BaseDirectory::app_data:
            case BaseDirectory::app_local_data: return app_folder(BaseDirectory::data);
            case BaseDirectory::app_cache: return app_folder(BaseDirectory::cache);
            // With HOME=/home/me and no XDG_STATE_HOME this gives /home/me/.local/state, then the
            // identifier, then logs.
            case BaseDirectory::app_log: return app_folder(BaseDirectory::state, "logs");
        }
        // Reached only by a value outside the enumerators.
        return std::nullopt;
    }

private:
    std::optional<std::string> home() const { return absolute_variable(environment_, "HOME"); }

    // $variable when set, else the default under $HOME.
    std::optional<std::string> xdg_home(const std::string& variable, std::string_view default_under_home) const {
        // The variable comes first, so a set one works even without HOME.
        if (auto value = absolute_variable(environment_, variable)) return value;
        auto home_dir = home();
        if (!home_dir) return std::nullopt;
        return join({*home_dir, std::string(default_under_home)});
    }

    // A named folder from user-dirs.dirs. Only the desktop has a default,
    // ~/Desktop; the others exist only when configured.
    std::optional<std::string> user_folder(const std::string& key, std::string_view default_under_home = {}) const {
        // Not required yet: with XDG_CONFIG_HOME set, the file can be found without a home
        // directory, and only the default at the end insists on one.
        auto home_dir = home();
        if (auto config = find(BaseDirectory::config)) {
            if (auto text = environment_.read_file(join({*config, "user-dirs.dirs"}))) {
                auto folders = parse_user_dirs(*text, home_dir.value_or(""));
                auto found = folders.find(key);
                if (found != folders.end()) return normalize_without_trailing_slash(found->second);
            }
        }
        if (default_under_home.empty() || !home_dir) return std::nullopt;
        return join({*home_dir, std::string(default_under_home)});
    }

    std::optional<std::string> app_folder(BaseDirectory base, std::string_view below = {}) const {
        auto found = find(base);
        if (!found) return std::nullopt;
        // The last part is empty except for the logs, which leaves the folder named after the
        // identifier.
        return join({*found, std::string(identifier_), std::string(below)});
    }

    const DirectoryEnvironment& environment_;
    std::string_view identifier_;
};

}  // namespace

DirectoryEnvironment process_directory_environment() {
    return {
        [](const std::string& name) -> std::optional<std::string> {
            // Set but empty comes back as an empty string, unlike unset. The copy matters because
            // a later environment change may invalidate getenv's pointer.
            const char* value = std::getenv(name.c_str());
            if (!value) return std::nullopt;
            return std::string(value);
        },
        [](const std::string& path) -> std::optional<std::string> {
            // The settings files read here are a few lines long; a bound
            // keeps a misplaced device or huge file from stalling a call.
            constexpr std::size_t kMaxBytes = 64 * 1024;
            std::ifstream file(path, std::ios::binary);
            if (!file) return std::nullopt;
            std::string text(kMaxBytes, '\0');
            file.read(text.data(), static_cast<std::streamsize>(text.size()));
            // A file shorter than the buffer sets failbit and eofbit, which is normal here, so
            // only badbit counts as an error. A 300-byte file leaves gcount at 300 and the text is
            // cut to that; a file longer than the bound keeps its first 65536 bytes.
            if (file.bad()) return std::nullopt;
            text.resize(static_cast<std::size_t>(file.gcount()));
            return text;
        },
    };
}

std::optional<BaseDirectory> base_directory_named(std::string_view name) {
    // Matches exactly, case included.
    for (const auto& [directory, directory_name] : kNames)
        if (directory_name == name) return directory;
    return std::nullopt;
}

std::string_view base_directory_name(BaseDirectory directory) {
    for (const auto& [known, name] : kNames)
        if (known == directory) return name;
    return "unknown";
}

std::string base_directory_names() {
    std::string names;
    for (const auto& [directory, name] : kNames) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

Result<std::string> locate_base_directory(BaseDirectory directory, const DirectoryEnvironment& environment,
                                          std::string_view identifier) {
    // The Locator is a temporary; the result owns its string, so nothing points back into it.
    auto found = Locator(environment, identifier).find(directory);
    if (!found) {
        return make_error("the " + std::string(base_directory_name(directory)) +
                          " directory is not available on this system");
    }
    return std::move(*found);
}

}  // namespace zarn::app::paths
