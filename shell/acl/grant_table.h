#pragma once
// The resolved permission table: every command key that a capability allows
// or denies, with the grants that say for whom. Built once at start-up and
// never changed afterwards.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/acl/command_grant.h"

namespace zarn::acl {

// Scope values as JSON texts, handed to the service that reads them.
struct ScopeValues {
    std::vector<std::string> allow;
    std::vector<std::string> deny;
};

struct GrantTable {
    // Keyed by the full command key, "plugin:<service>|<command>".
    // std::less<> lets a lookup take a string_view without a copy.
    std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed;
    std::map<std::string, std::vector<CommandGrant>, std::less<>> denied;
    // Scope values by the number a grant's `scope` refers to.
    std::map<std::uint64_t, ScopeValues> command_scopes;
    // Scope values that apply to every command of a service, by service name.
    std::map<std::string, ScopeValues, std::less<>> service_scopes;
    // Whether the program's own (bare-named) commands must be in the table.
    bool program_commands_gated = false;
};

}  // namespace zarn::acl
