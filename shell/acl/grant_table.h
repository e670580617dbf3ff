#pragma once
// The resolved permission table: every command key that a capability allows
// or denies, with the grants that say for whom. Built once at start-up and
// never changed afterwards.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/acl/command_grant.h"

namespace zarn::acl {

// Hashes a key held as a string or given as a string_view alike, so that a
// lookup by string_view builds no string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// Grants by the full command key, "plugin:<service>|<command>", in no
// particular order.
using GrantsByKey = std::unordered_map<std::string, std::vector<CommandGrant>, KeyHash, std::equal_to<>>;

struct GrantTable {
    GrantsByKey allowed;
    GrantsByKey denied;
    // Holds no scope values: no capability the program ships gives any.
    // Whether the program's own (bare-named) commands must be in the table.
    bool program_commands_gated = false;
};

}  // namespace zarn::acl
