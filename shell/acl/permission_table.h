#pragma once
// The shell's permission table: the grant table behind one lock, so that
// bridge calls arriving on any thread look it up safely.

#include <mutex>
#include <optional>
#include <string_view>

#include "shell/acl/check_access.h"
#include "shell/acl/grant_table.h"
#include "shell/acl/page_origin.h"

namespace zarn::acl {

class PermissionTable {
public:
    explicit PermissionTable(GrantTable table);

    PermissionTable(const PermissionTable&) = delete;
    PermissionTable& operator=(const PermissionTable&) = delete;

    // Holds the lock for this one lookup only. The grants returned point into
    // the table, which is never changed, so they may be used after the lock
    // is released, for as long as this object lives.
    std::optional<GrantMatches> check_access(std::string_view key, std::string_view window_label,
                                             std::string_view webview_label,
                                             const PageOrigin& origin) const;

    bool program_commands_gated() const;

private:
    mutable std::mutex mutex_;
    GrantTable table_;
};

}  // namespace zarn::acl
