#pragma once
// The shell's permission table: the grant table that every bridge call is
// checked against.
//
// Threads: any thread may call every member, concurrently and without a
// lock. The table is built whole before it is shared and nothing changes it
// afterwards (there are no mutating members and no caches), and the URL
// patterns and globs it matches with are only read while matching.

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

    // The grants returned point into the table, so they stay valid for as
    // long as this object lives.
    std::optional<GrantMatches> check_access(std::string_view key, std::string_view window_label,
                                             std::string_view webview_label, const PageOrigin& origin) const;

    bool program_commands_gated() const;

private:
    const GrantTable table_;
};

}  // namespace zarn::acl
