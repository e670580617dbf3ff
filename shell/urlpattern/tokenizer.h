#pragma once
// The pattern-string tokenizer. Tokens carry byte offsets into the UTF-8
// input; a byte offset marks the same place a code point position would.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"

namespace zarn::urlpattern::detail {

enum class TokenType {
    Open,    // "{"
    Close,   // "}"
    Regexp,  // "(...)"; the value is the text between the parentheses
    Name,    // ":name"; the value is the name
    Char,
    EscapedChar,    // "\x"; the value is the escaped code point
    OtherModifier,  // "?" or "+"
    Asterisk,
    End,
    InvalidChar,
};

struct Token {
    TokenType type = TokenType::InvalidChar;
    std::size_t index = 0;  // byte offset of the token's first code point
    std::string value;
};

// Strict tokenizing fails on the first malformed construct; lenient
// tokenizing turns it into an InvalidChar token and carries on.
enum class TokenizePolicy { Strict, Lenient };

Result<std::vector<Token>> tokenize(std::string_view input, TokenizePolicy policy);

// Whether `code_point` may appear in a group name (at its start when
// `first` is set): the identifier characters of script source.
bool is_valid_name_code_point(char32_t code_point, bool first);

}  // namespace zarn::urlpattern::detail
