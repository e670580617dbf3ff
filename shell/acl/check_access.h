#pragma once
// The permission check of one bridge call: which grants of the table let
// this window, web view and page call this command.

#include <optional>
#include <string_view>

#include "shell/acl/command_grant.h"
#include "shell/acl/grant_matches.h"
#include "shell/acl/grant_table.h"
#include "shell/acl/page_origin.h"

namespace zarn::acl {

// Whether the grant's context admits a page of this origin: a local grant
// admits local pages, a remote grant the remote pages its pattern matches.
bool context_matches(const GrantContext& context, const PageOrigin& origin);

// Returns the grants of `key` that apply to the call, or nothing when the
// call is refused: a matching denied grant refuses it, a key missing from the
// allowed map refuses it, and so does a key none of whose grants applies.
// A grant applies when its context admits the origin and either one of its
// web-view patterns matches `webview_label` or one of its window patterns
// matches `window_label`.
std::optional<GrantMatches> check_access(const GrantTable& table, std::string_view key, std::string_view window_label,
                                         std::string_view webview_label, const PageOrigin& origin);

}  // namespace zarn::acl
