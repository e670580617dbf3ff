#pragma once
// The parser's entry points take UTF-8 text. Ill-formed UTF-8 (stray
// continuation bytes, overlong forms, encoded surrogates, truncated
// sequences) cannot name a scalar value, so each ill-formed subsequence is
// replaced with U+FFFD the way a UTF-8 decoder does, before anything else.

#include <string>
#include <string_view>

namespace zarn::url {

// Whether `text` is well-formed UTF-8 (ASCII text always is).
bool is_valid_utf8(std::string_view text);

// `text` with every maximal ill-formed subsequence replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view text);

}  // namespace zarn::url
