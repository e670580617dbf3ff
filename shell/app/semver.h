#pragma once
// Semantic versions (major.minor.patch[-pre][+build]).

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::app {

struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre;    // pre-release identifiers, without "-"
    std::string build;  // build metadata, without "+"

    std::string to_string() const;
    bool operator==(const SemVer&) const = default;
};

Result<SemVer> parse_semver(std::string_view text);

}  // namespace zarn::app
