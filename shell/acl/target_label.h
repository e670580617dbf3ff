#pragma once
// The second half of the permission check for commands that act on another
// window than the caller's: the grants that admitted the call must also
// cover the window the call names. The caller's own window always passes,
// since the same grants admitted it.

#include <string_view>

#include "shell/acl/grant_matches.h"

namespace zarn::acl {

// Whether one of `grants` names `label` among its window patterns or, since
// every window holds one web view of the same label, its web-view patterns.
// No grants cover nothing.
bool grants_cover_label(const GrantMatches& grants, std::string_view label);

}  // namespace zarn::acl
