#pragma once
// A capability: which windows and web views, on which pages, get which
// permissions. Remote URL patterns may name build settings as ${NAME}; they
// are replaced by the values given on the command line.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shell/core/result.h"

namespace zarn::gen_grants {

struct Capability {
    std::filesystem::path file;
    std::string identifier;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    bool local = false;
    // Placeholders already replaced, in the order written.
    std::vector<std::string> remote_urls;
    // Full permission identifiers ("core:default", "shell:allow-open").
    std::vector<std::string> permissions;
};

using Definitions = std::map<std::string, std::string, std::less<>>;

// Replaces every ${NAME} in `text`; an unknown or unterminated placeholder
// is an error naming the file.
Result<std::string> substitute(std::string_view text, const Definitions& definitions,
                               const std::filesystem::path& file);

Result<Capability> load_capability(const std::filesystem::path& file, const Definitions& definitions);

}  // namespace zarn::gen_grants
