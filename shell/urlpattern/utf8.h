#pragma once
// Small UTF-8 helpers for the pattern engine. Pattern and address text is
// UTF-8; the algorithms step through it one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace zarn::urlpattern::detail {

// The replacement character, which stands in for any ill-formed sequence.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. An ill-formed
// or truncated sequence yields U+FFFD and advances by one byte.
char32_t decode_code_point(std::string_view text, std::size_t& pos);

void append_code_point(std::string& out, char32_t code_point);

bool is_well_formed(std::string_view text);

// The text with every ill-formed sequence replaced by U+FFFD, the way a
// conversion to a string of scalar values treats lone surrogates.
std::string to_scalar_values(std::string_view text);

}  // namespace zarn::urlpattern::detail
