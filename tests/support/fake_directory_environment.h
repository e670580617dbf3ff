#pragma once
// An environment for finding the user's folders, held in maps that a test
// sets and may change while an application built on it runs. It must
// outlive every view taken of it.

#include <map>
#include <optional>
#include <string>

#include "shell/app/paths/base_directories.h"

namespace zarn::testing {

struct FakeDirectoryEnvironment {
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> files;

    app::paths::DirectoryEnvironment view() const {
        return {[this](const std::string& name) -> std::optional<std::string> {
                    auto found = variables.find(name);
                    if (found == variables.end()) return std::nullopt;
                    return found->second;
                },
                [this](const std::string& path) -> std::optional<std::string> {
                    auto found = files.find(path);
                    if (found == files.end()) return std::nullopt;
                    return found->second;
                }};
    }
};

// Only $XDG_CONFIG_HOME, set to `config_home`: the configuration folders
// are under it, and no other folder of the user's is known.
inline FakeDirectoryEnvironment config_home_only(std::string config_home) {
    return FakeDirectoryEnvironment{{{"XDG_CONFIG_HOME", std::move(config_home)}}, {}};
}

}  // namespace zarn::testing
