/*
 * Owns the finished table and hands each check to the free check_access function along with it.
 */
#include "shell/acl/permission_table.h"

#include <utility>

namespace zarn::acl {

PermissionTable::PermissionTable(GrantTable table) : table_(std::move(table)) {}

std::optional<GrantMatches> PermissionTable::check_access(std::string_view key, std::string_view window_label,
                                                          std::string_view webview_label,
                                                          const PageOrigin& origin) const {
    // The qualifier is needed: a plain check_access would find this member, which takes no table.
    return acl::check_access(table_, key, window_label, webview_label, origin);
}

bool PermissionTable::program_commands_gated() const { return table_.program_commands_gated; }

}  // namespace zarn::acl
