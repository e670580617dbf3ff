#pragma once
// Remote-origin entries of the permission table are URL patterns written as
// constructor strings ("https://app.zarn.to/*"). An entry that leaves the
// path, query or fragment unsaid admits any of them.

#include <string_view>

#include "shell/core/result.h"
#include "shell/urlpattern/url_pattern.h"

namespace zarn::urlpattern {

// Parses `text` as a constructor string without a base URL; a missing or
// empty search or hash, and a missing, empty or "/" pathname, become "*".
Result<UrlPattern> compile_permission_pattern(std::string_view text);

}  // namespace zarn::urlpattern
