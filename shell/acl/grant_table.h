#pragma once
// The resolved permission table: every command key that a capability allows
// or denies, with the grants that say for whom. Built once at start-up and
// never changed afterwards.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/acl/command_grant.h"

namespace zarn::acl {

// Scope values as JSON texts, handed to the service that reads them.
struct ScopeValues {
    std::vector<std::string> allow;
    std::vector<std::string> deny;
};

// Hashes a key held as a string or given as a string_view alike, so that a
// lookup by string_view builds no string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

// Grants by the full command key, "plugin:<service>|<command>", in no
// particular order.
using GrantsByKey =
    std::unordered_map<std::string, std::vector<CommandGrant>, KeyHash, std::equal_to<>>;

struct GrantTable {
    GrantsByKey allowed;
    GrantsByKey denied;
    // Scope values by the number a grant's `scope` refers to.
    std::map<std::uint64_t, ScopeValues> command_scopes;
    // Scope values that apply to every command of a service, by service name.
    std::map<std::string, ScopeValues, std::less<>> service_scopes;
    // Whether the program's own (bare-named) commands must be in the table.
    bool program_commands_gated = false;
};

}  // namespace zarn::acl
