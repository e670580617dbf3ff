#pragma once
// The permission table as plain constant data, the form a build step writes
// it in, and the function that turns that data into the live table.
// Generated sources hold only arrays of these types; compiling the URL and
// label patterns happens here, once, when the table is built.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "shell/acl/grant_table.h"
#include "shell/core/result.h"

namespace zarn::acl {

enum class ContextKind : std::uint8_t { Local, Remote };

// One distinct grant; keys refer to it by index, so a grant shared by many
// commands is written and compiled once.
struct GrantSource {
    ContextKind context = ContextKind::Local;
    // Index into GrantTableSource::remote_patterns, for a remote context.
    std::size_t remote_pattern = 0;
    std::span<const std::string_view> windows;
    std::span<const std::string_view> webviews;
};

struct KeySource {
    std::string_view key;
    // Indices into GrantTableSource::grants, in grant order.
    std::span<const std::size_t> grants;
};

struct GrantTableSource {
    // Permission URL pattern texts, compiled once each.
    std::span<const std::string_view> remote_patterns;
    std::span<const GrantSource> grants;
    std::span<const KeySource> allowed;
    std::span<const KeySource> denied;
    bool program_commands_gated = false;
};

// Fails with a message naming the pattern or key at fault when a pattern
// does not compile, an index is out of range or a key repeats.
Result<GrantTable> build_grant_table(const GrantTableSource& source);

}  // namespace zarn::acl
