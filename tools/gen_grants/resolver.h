#pragma once
// Resolves capabilities against the manifests: expands default sets, turns
// allow and deny permissions into command keys, and gives every key the
// grants of each capability that names it.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "shell/core/result.h"
#include "tools/gen_grants/capability.h"
#include "tools/gen_grants/manifest.h"

namespace zarn::gen_grants {

struct GrantShape {
    bool local = false;
    // Index into ResolvedTable::remote_patterns when not local.
    std::size_t remote_pattern = 0;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
};

struct ResolvedTable {
    std::vector<std::string> remote_patterns;
    std::vector<GrantShape> grants;
    // Command key ("plugin:<service>|<command>") to indices into `grants`,
    // in capability order and, within one capability, local then remote.
    std::map<std::string, std::vector<std::size_t>> allowed;
    std::map<std::string, std::vector<std::size_t>> denied;
};

// Fails on a repeated manifest key, an identifier whose manifest or
// permission does not exist, or a default set that includes itself; the
// message names the file the identifier is written in.
Result<ResolvedTable> resolve(const std::vector<Capability>& capabilities, const std::vector<Manifest>& manifests);

}  // namespace zarn::gen_grants
