#pragma once
// UTF-8 decoding and repair, the one implementation that the URL parser and
// the URL pattern engine share: two paths that read the same address must
// turn the same ill-formed bytes into the same text, or they disagree about
// whether it matches.
//
// Ill-formed UTF-8 (stray continuation bytes, overlong forms, encoded
// surrogates, values past U+10FFFF, truncated sequences) cannot name a
// scalar value. Each maximal ill-formed subsequence becomes one U+FFFD, the
// rule UTF-8 decoders follow: a sequence stops at the first byte that cannot
// continue it, the bytes read so far are replaced together, and that byte
// starts afresh. So "\xE2\x82" (a truncated three-byte sequence) is one
// U+FFFD, while "\xF0\x80\x80" (no well-formed sequence begins F0 80) is
// three.

#include <cstddef>
#include <string>
#include <string_view>

namespace zarn::url {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether `text` is well-formed UTF-8 (ASCII text always is).
bool is_valid_utf8(std::string_view text);

// `text` with every maximal ill-formed subsequence replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view text);

// Decodes the code point at `pos` (which must be inside `text`) and moves
// `pos` past it. A maximal ill-formed subsequence decodes as one U+FFFD and
// is passed over whole, so stepping through text this way sees exactly the
// code points of replace_invalid_utf8(text).
char32_t decode_code_point(std::string_view text, std::size_t& pos);

// Appends the UTF-8 encoding of a scalar value.
void append_code_point(std::string& out, char32_t code_point);

}  // namespace zarn::url
