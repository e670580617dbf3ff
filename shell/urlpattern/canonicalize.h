#pragma once
// The encoding callbacks: each canonicalises one component's text the way
// the URL parser would, by running it through a throwaway URL record. An
// error is text the URL parser rejects.

#include <optional>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::urlpattern::detail {

Result<std::string> canonicalize_protocol(std::string_view value);
Result<std::string> canonicalize_username(std::string_view value);
Result<std::string> canonicalize_password(std::string_view value);
Result<std::string> canonicalize_hostname(std::string_view value);
Result<std::string> canonicalize_ipv6_hostname(std::string_view value);
// With a protocol, that scheme's default port canonicalises to "".
Result<std::string> canonicalize_port(std::string_view value, std::optional<std::string_view> protocol = std::nullopt);
Result<std::string> canonicalize_pathname(std::string_view value);
Result<std::string> canonicalize_opaque_pathname(std::string_view value);
Result<std::string> canonicalize_search(std::string_view value);
Result<std::string> canonicalize_hash(std::string_view value);

}  // namespace zarn::urlpattern::detail
