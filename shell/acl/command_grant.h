#pragma once
// One grant of the permission table: which windows and web views may call a
// command, and from which kind of page. Grants carry no scope values: the
// capabilities the program ships give none.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "shell/glob/glob.h"
#include "shell/urlpattern/url_pattern.h"

namespace zarn::acl {

// The grant applies to the shell's local pages.
struct LocalContext {};

// The grant applies to remote pages whose address the pattern matches. The
// compiled pattern is shared: every command granted by the same capability
// points at the one compiled copy.
struct RemoteContext {
    std::string pattern_text;
    std::shared_ptr<const urlpattern::UrlPattern> pattern;
};

using GrantContext = std::variant<LocalContext, RemoteContext>;

struct CommandGrant {
    std::vector<glob::Pattern> windows;
    std::vector<glob::Pattern> webviews;
    GrantContext context;
};

}  // namespace zarn::acl
