#pragma once
// Splitting a constructor string such as "https://*.example.com/:id" into
// the dictionary of component patterns it stands for.

#include <string_view>

#include "shell/core/result.h"
#include "shell/urlpattern/url_pattern.h"

namespace zarn::urlpattern::detail {

Result<Init> parse_constructor_string(std::string_view input);

}  // namespace zarn::urlpattern::detail
