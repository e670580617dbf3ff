// Escapes in script regular expressions: hexadecimal and Unicode code
// points, control and identity escapes, backreferences by number and by
// name, and the names of groups.

#include <algorithm>

#include "shell/url/utf8.h"
#include "shell/urlpattern/ecma_regexp_parser.h"
#include "shell/urlpattern/tokenizer.h"

namespace zarn::urlpattern::detail {
namespace {

// Decodes what follows a backslash and reads group names. parse_atom_escape handles escapes
// outside classes: it tries backreferences first, then the sets such as "\d" through
// parse_class_escape_set, and last the escapes for one code point. parse_character_escape is
// shared with the class parser, so both accept the same basic escapes. The methods move the shared
// pos_ and rely on it standing at an exact place on entry, and references are checked against
// known_group_names_ only when first_pass_ is false.
bool is_syntax_character(char c) { return std::string_view("^$\\.*+?()[]{}|").find(c) != std::string_view::npos; }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool EcmaRegexpParser::parse_group_name(std::string& name) {
    bool first = true;
    while (true) {
        if (at_end()) {
            return fail("invalid capture group name");
        }
        if (eat('>')) {
            return !first || fail("invalid capture group name");
        }
        char32_t code_point = 0;
        if (eat('\\')) {
            if (!eat('u') || !parse_unicode_escape(code_point)) {
                return fail("invalid capture group name");
            }
        } else {
            code_point = next_code_point();
        }
        if (!is_valid_name_code_point(code_point, first)) {
            return fail("invalid capture group name");
        }
        url::append_code_point(name, code_point);
        first = false;
    }
}

// Moves pos_ only when all digits are present, so a failed attempt reads nothing. The callers ask
// for 2 or 4 digits, which cannot overflow.
std::optional<char32_t> EcmaRegexpParser::parse_hex_digits(std::size_t count) {
    char32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = hex_value(peek(i));
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<char32_t>(digit);
    }
    pos_ += count;
    return value;
}

// After "\u": "{hex}" or four hex digits, a surrogate pair counting as one.
bool EcmaRegexpParser::parse_unicode_escape(char32_t& code_point) {
    if (eat('{')) {
        char32_t value = 0;
        std::size_t digits = 0;
        while (hex_value(peek()) >= 0) {
            value = value * 16 + static_cast<char32_t>(hex_value(peek()));
            // Checking after each digit keeps value from overflowing however many digits follow,
            // while leading zeros remain allowed.
            if (value > 0x10FFFF) {
                return fail("invalid Unicode escape");
            }
            ++digits;
            ++pos_;
        }
        if (digits == 0 || !eat('}')) {
            return fail("invalid Unicode escape");
        }
        code_point = value;
        return true;
    }
    const auto lead = parse_hex_digits(4);
    if (!lead) {
        return fail("invalid Unicode escape");
    }
    code_point = *lead;
    if (*lead >= 0xD800 && *lead <= 0xDBFF && looking_at("\\u")) {
        const std::size_t saved = pos_;
        pos_ += 2;
        const auto trail = parse_hex_digits(4);
        if (trail && *trail >= 0xDC00 && *trail <= 0xDFFF) {
            code_point = 0x10000 + ((*lead - 0xD800) << 10U) + (*trail - 0xDC00);
        } else {
            pos_ = saved;
        }
    }
    return true;
}

// After "\": the escapes that stand for one code point, in and out of classes.
bool EcmaRegexpParser::parse_character_escape(char32_t& code_point) {
    const char c = peek();
    switch (c) {
        case 'f': code_point = 0x0C; break;
        case 'n': code_point = 0x0A; break;
        case 'r': code_point = 0x0D; break;
        case 't': code_point = 0x09; break;
        case 'v': code_point = 0x0B; break;
        case 'c':
            if (!is_ascii_alpha(peek(1))) {
                return fail("invalid escape");
            }
            // Upper and lower case give the same control code: J is 74 and j is 106, and both
            // leave 10. The extra step skips the letter after "c".
            code_point = static_cast<char32_t>(peek(1) % 32);
            ++pos_;
            break;
        case '0':
            // "\0" is NUL only when no digit follows; octal escapes such as "\01" are refused.
            if (is_ascii_digit(peek(1))) {
                return fail("invalid decimal escape");
            }
            code_point = 0;
            break;
        case 'x': {
            ++pos_;
            const auto value = parse_hex_digits(2);
            if (!value) {
                return fail("invalid escape");
            }
            code_point = *value;
            return true;
        }
        case 'u': ++pos_; return parse_unicode_escape(code_point);
        default:
            if (!is_syntax_character(c) && c != '/') {
                return fail("invalid escape");
            }
            code_point = static_cast<unsigned char>(c);
            break;
    }
    // Shared by the cases that end in break, with pos_ on their last character; "x" and "u" return
    // earlier because their helpers have already moved past the digits.
    ++pos_;
    return true;
}

bool EcmaRegexpParser::parse_atom_escape() {
    ++pos_;  // "\"
    if (at_end()) {
        return fail("\\ at end of pattern");
    }
    const char c = peek();
    if (c >= '1' && c <= '9') {
        const std::size_t group = parse_decimal();
        // A reference may precede its group, as in "\1(a)", so the number can be checked only once
        // the first pass is over.
        if (!first_pass_ && group > known_group_names_.size()) {
            return fail("invalid escape");
        }
        out_ += "\\k<" + capture_group_name(group) + ">";
        return true;
    }
    if (c == 'k') {
        ++pos_;
        std::string name;
        if (!eat('<') || !parse_group_name(name)) {
            return fail("invalid named reference");
        }
        // In the first pass this is only a placeholder. Later the position in known_group_names_
        // plus one gives the group number.
        std::size_t group = 1;
        if (!first_pass_) {
            const auto found = std::find(known_group_names_.begin(), known_group_names_.end(), name);
            if (found == known_group_names_.end()) {
                return fail("invalid named capture referenced");
            }
            group = static_cast<std::size_t>(found - known_group_names_.begin()) + 1;
        }
        out_ += "\\k<" + capture_group_name(group) + ">";
        return true;
    }
    ClassSet set;
    bool found = false;
    // parse_class_escape_set expects pos_ on the backslash, while parse_character_escape starts
    // after it, hence the step back here and forward again below.
    --pos_;
    if (!parse_class_escape_set(set, found)) {
        return false;
    }
    if (found) {
        out_ += class_set_expression(set);
        return true;
    }
    ++pos_;
    char32_t code_point = 0;
    if (!parse_character_escape(code_point)) {
        return false;
    }
    append_pcre2_literal(out_, code_point);
    return true;
}

}  // namespace zarn::urlpattern::detail
