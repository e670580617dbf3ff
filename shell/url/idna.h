#pragma once
// Unicode ToASCII (UTS #46) as hosts of non-ASCII domains use it: no hyphen
// checks, no STD3 rules, no DNS length checks, bidi and joiner checks on,
// non-transitional mapping. Backed by ICU.

#include <optional>
#include <string>
#include <string_view>

namespace zarn::url {

// `domain` is well-formed UTF-8. Returns the ASCII form, or nothing when
// ToASCII reports an error that these settings do not waive.
std::optional<std::string> unicode_to_ascii(std::string_view domain);

}  // namespace zarn::url
