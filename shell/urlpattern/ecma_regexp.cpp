/*
 * Rewrites a script-engine regular expression as PCRE2 text by recursive descent, checking the
 * syntax as it goes. A disjunction reads terms, a term reads one atom and its quantifier, and
 * groups lead back into a disjunction. The steps share one read position and one output string, so
 * a term can go back and wrap text it has just written. The whole source is read twice: the first
 * run gathers the capturing groups, the second does the same work with that list known. The first
 * error recorded ends the translation.
 */
#include "shell/urlpattern/ecma_regexp.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "shell/url/utf8.h"
#include "shell/urlpattern/ecma_regexp_parser.h"

namespace zarn::urlpattern::detail {
namespace {

// Deeper nesting than this is refused before PCRE2 (whose own limit is 250)
// or the stack could object.
constexpr int kMaxNesting = 200;
// Numbers in quantifiers saturate here instead of growing without limit.
constexpr std::size_t kDecimalCap = 0xFFFFFFFF;

// Spelled out as a class so that its meaning does not hang on PCRE2's newline setting or dot-all
// option.
constexpr std::string_view kDot = "[^\\n\\r\\x{2028}\\x{2029}]";
constexpr std::string_view kAnyCodePoint = "[\\x{0}-\\x{10ffff}]";
constexpr std::string_view kLineStart = "(?<![\\n\\r\\x{2028}\\x{2029}])";
// A double negative: "no non-terminator follows" holds both before a line terminator and at the
// very end of the text, where a plain lookahead for a terminator would fail.
constexpr std::string_view kLineEnd = "(?![^\\n\\r\\x{2028}\\x{2029}])";
// One side must be a word character and the other not. The negative lookarounds also succeed at
// the edges of the text, so a word at the start or end still has its boundary there.
constexpr std::string_view kWordBoundary = "(?:(?<=[0-9A-Z_a-z])(?![0-9A-Z_a-z])|(?<![0-9A-Z_a-z])(?=[0-9A-Z_a-z]))";
constexpr std::string_view kNotWordBoundary = "(?:(?<=[0-9A-Z_a-z])(?=[0-9A-Z_a-z])|(?<![0-9A-Z_a-z])(?![0-9A-Z_a-z]))";

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The longest result, eight hex digits plus "\x{" and "}", takes 12 characters and a terminator,
// so the 16-byte buffer cannot truncate. U+2028 becomes "\x{2028}".
void append_hex_escape(std::string& out, char32_t code_point) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "\\x{%x}", static_cast<unsigned>(code_point));
    out += buffer.data();
}

bool is_surrogate(char32_t code_point) { return code_point >= 0xD800 && code_point <= 0xDFFF; }

}  // namespace

// Letters and digits must stay bare, since a backslash before them would start an escape such as
// "\d". PCRE2 takes a backslash before other printable ASCII as "this character itself", so
// punctuation needs no list of special cases. Space, controls and non-ASCII go out as hex.
void append_pcre2_literal(std::string& out, char32_t code_point) {
    if (is_surrogate(code_point)) {
        // A lone surrogate cannot occur in well-formed text: never matches.
        out += "(?:(?!))";
    } else if (code_point < 0x80 && is_ascii_alpha(static_cast<char>(code_point))) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x80 && is_ascii_digit(static_cast<char>(code_point))) {
        out += static_cast<char>(code_point);
    } else if (code_point > 0x20 && code_point < 0x7F) {
        out += '\\';
        out += static_cast<char>(code_point);
    } else {
        append_hex_escape(out, code_point);
    }
}

// Appends bracket items only; the caller supplies the brackets. Nothing is appended when no usable
// code point is left, so the items may stay empty.
void append_pcre2_range(std::string& items, char32_t first, char32_t last) {
    // PCRE2 refuses surrogate code points in UTF mode; they match nothing.
    if (first < 0xD800 && last > 0xDFFF) {
        // A range spanning the whole surrogate block is split around it: U+D000 to U+E010 gives
        // "\x{d000}-\x{d7ff}\x{e000}-\x{e010}". Neither half spans the block again, so the
        // recursion is one level deep.
        append_pcre2_range(items, first, 0xD7FF);
        append_pcre2_range(items, 0xE000, last);
        return;
    }
    // An end that lies inside the block moves to its nearest outer edge: U+D900 to U+E005 shrinks
    // to U+E000 to U+E005.
    if (is_surrogate(first)) {
        first = 0xE000;
    }
    if (is_surrogate(last)) {
        last = 0xD7FF;
    }
    // True for a range wholly inside the block, whose ends have now crossed (U+E000 and U+D7FF),
    // and for one passed in reversed.
    if (first > last) {
        return;
    }
    append_hex_escape(items, first);
    if (last != first) {
        items += '-';
        append_hex_escape(items, last);
    }
}

char32_t EcmaRegexpParser::next_code_point() { return url::decode_code_point(source_, pos_); }

// Always returns false, so callers can write "return fail(...)". Only the first message is kept,
// because it stands closest to the cause. The offset counts bytes of the source, not code points.
bool EcmaRegexpParser::fail(std::string message) {
    if (error_.empty()) {
        error_ = "invalid regular expression: " + message + " at offset " + std::to_string(pos_);
    }
    return false;
}

// Pairs with leave() on success. An ordinary group costs two levels, its own and that of the
// disjunction inside it, so 99 nested groups reach depth 199 and pass, while the 100th fails at
// 201.
bool EcmaRegexpParser::enter() {
    if (++depth_ > kMaxNesting) {
        return fail("groups nested too deeply");
    }
    return true;
}

std::string capture_group_name(std::size_t number) { return "e" + std::to_string(number); }
std::string empty_check_group_name(std::size_t number) { return "w" + std::to_string(number); }

Result<TranslatedRegexp> EcmaRegexpParser::translate() {
    for (const bool first_pass : {true, false}) {
        // Everything the parse builds up is reset for each pass; otherwise the second would see
        // its own groups as duplicates and append to the first pass's output.
        first_pass_ = first_pass;
        pos_ = 0;
        depth_ = 0;
        dot_all_ = false;
        multiline_ = false;
        out_.clear();
        group_names_.clear();
        empty_check_count_ = 0;
        if (!parse_disjunction()) {
            return make_error(error_);
        }
        // The top-level disjunction stops only at the end or at a ")" that no group has claimed,
        // so leftover input means an unmatched parenthesis.
        if (!at_end()) {
            fail("unmatched \")\"");
            return make_error(error_);
        }
        known_group_names_ = group_names_;
    }
    return TranslatedRegexp{std::move(out_), group_names_.size(), empty_check_count_};
}

// Stops in front of ")" without consuming it; the caller decides whether one is due. Empty
// alternatives are accepted, so "a||b" and an empty source both pass.
bool EcmaRegexpParser::parse_disjunction() {
    if (!enter()) {
        return false;
    }
    while (true) {
        while (!at_end() && peek() != '|' && peek() != ')') {
            if (!parse_term()) {
                return false;
            }
        }
        if (!eat('|')) {
            break;
        }
        out_ += '|';
    }
    leave();
    return true;
}

bool EcmaRegexpParser::parse_term() {
    // Assertions take no quantifier; one that follows fails as an atom.
    if (eat('^')) {
        out_ += multiline_ ? kLineStart : "\\A";
        return true;
    }
    if (eat('$')) {
        // Without multi-line, "\z" is used because PCRE2's "$" can also match before a final
        // newline.
        out_ += multiline_ ? kLineEnd : "\\z";
        return true;
    }
    // Must come before the switch below, which would hand these two to the general escape reader.
    if (looking_at("\\b") || looking_at("\\B")) {
        out_ += peek(1) == 'b' ? kWordBoundary : kNotWordBoundary;
        pos_ += 2;
        return true;
    }
    // PCRE2 spells lookarounds the same way, so the opening is copied. A named group "(?<name>"
    // matches none of the four and goes on to parse_group().
    for (const std::string_view lookaround : {"(?=", "(?!", "(?<=", "(?<!"}) {
        if (looking_at(lookaround)) {
            if (!enter()) {
                return false;
            }
            pos_ += lookaround.size();
            out_ += lookaround;
            if (!parse_disjunction()) {
                return false;
            }
            if (!eat(')')) {
                return fail("unterminated group");
            }
            out_ += ')';
            leave();
            return true;
        }
    }

    // Where the atom's text begins and how many groups came before it; both are needed after the
    // quantifier is known, to wrap the atom.
    const std::size_t atom_start = out_.size();
    const std::size_t groups_before = group_names_.size();
    const bool group_atom = peek() == '(';
    switch (peek()) {
        case '.':
            ++pos_;
            out_ += dot_all_ ? kAnyCodePoint : kDot;
            break;
        case '(':
            if (!parse_group()) {
                return false;
            }
            break;
        case '[':
            if (!parse_class()) {
                return false;
            }
            break;
        case '\\':
            if (!parse_atom_escape()) {
                return false;
            }
            break;
        case '*':
        case '+':
        case '?': return fail("nothing to repeat");
        case '{':
        case '}':
        case ']': return fail("lone quantifier brackets");
        default: append_pcre2_literal(out_, next_code_point()); break;
    }
    const std::size_t quantifier_start = out_.size();
    bool found = false;
    std::size_t minimum = 0;
    if (!parse_quantifier(found, minimum)) {
        return false;
    }
    // Only an iteration that sets captures can tell an empty pass from a
    // skipped one, so other atoms keep PCRE2's own repetition.
    if (found && minimum == 0 && group_atom && group_names_.size() > groups_before) {
        // "(a)*" was written as "(?<e1>a)*" and becomes "(?:(?<w1>(?<e1>a))(?C{1}))*". The
        // quantifier is cut off before the insertion, which would shift its offset. Numbers are
        // given once the atom is complete, so in "((a)*)*" the inner check is 1 and the outer 2.
        ++empty_check_count_;
        const std::string quantifier = out_.substr(quantifier_start);
        out_.resize(quantifier_start);
        out_.insert(atom_start, "(?:(?<" + empty_check_group_name(empty_check_count_) + ">");
        out_ += ")(?C{" + std::to_string(empty_check_count_) + "}))" + quantifier;
    }
    return true;
}

std::size_t EcmaRegexpParser::parse_decimal() {
    std::size_t value = 0;
    while (is_ascii_digit(peek())) {
        // Clamping after each digit keeps the value small enough for the next multiplication by
        // ten in a 64-bit size.
        value = std::min(kDecimalCap, value * 10 + static_cast<std::size_t>(peek() - '0'));
        ++pos_;
    }
    return value;
}

// Leaves `found` false and the output untouched when no quantifier follows, which is not an error.
// `minimum` has meaning only when `found` is true.
bool EcmaRegexpParser::parse_quantifier(bool& found, std::size_t& minimum) {
    found = false;
    const char c = peek();
    if (c == '*' || c == '+' || c == '?') {
        ++pos_;
        out_ += c;
        minimum = c == '+' ? 1 : 0;
    } else if (c == '{') {
        ++pos_;
        if (!is_ascii_digit(peek())) {
            return fail("incomplete quantifier");
        }
        minimum = parse_decimal();
        // The numbers are written afresh, so "{002,3}" comes out as "{2,3}". An absent maximum, as
        // in "{2,}", stays open.
        std::string text = "{" + std::to_string(minimum);
        if (eat(',')) {
            text += ',';
            if (is_ascii_digit(peek())) {
                const std::size_t maximum = parse_decimal();
                if (maximum < minimum) {
                    return fail("numbers out of order in quantifier");
                }
                text += std::to_string(maximum);
            }
        }
        if (!eat('}')) {
            return fail("incomplete quantifier");
        }
        out_ += text + "}";
    } else {
        return true;
    }
    // Only "?" may follow. A "+" here would make the repetition possessive in PCRE2; left unread,
    // it fails as the next atom instead.
    if (eat('?')) {
        out_ += '?';
    }
    found = true;
    return true;
}

bool EcmaRegexpParser::parse_group() {
    if (!enter()) {
        return false;
    }
    ++pos_;  // "("
    if (eat('?')) {
        if (eat(':')) {
            out_ += "(?:";
        } else if (eat('<')) {
            std::string name;
            if (!parse_group_name(name)) {
                return false;
            }
            if (std::find(group_names_.begin(), group_names_.end(), name) != group_names_.end()) {
                return fail("duplicate capture group name");
            }
            // Recorded at the opening parenthesis, before the contents are read, so outer groups
            // get lower numbers than the groups inside them. The new size is the group's number.
            group_names_.push_back(std::move(name));
            out_ += "(?<" + capture_group_name(group_names_.size()) + ">";
        } else {
            // Takes over the rest of the group, including the leave() that matches the enter()
            // above.
            return parse_modifier_group();
        }
    } else {
        group_names_.emplace_back();
        out_ += "(?<" + capture_group_name(group_names_.size()) + ">";
    }
    if (!parse_disjunction()) {
        return false;
    }
    if (!eat(')')) {
        return fail("unterminated group");
    }
    out_ += ')';
    leave();
    return true;
}

// "(?ims-ims:...)": flags switched on or off inside the group. Case is left
// to PCRE2; dot-all and multi-line change how "." "^" "$" are written out.
bool EcmaRegexpParser::parse_modifier_group() {
    std::string adding;
    std::string removing;
    std::string* current = &adding;
    while (!at_end() && peek() != ':') {
        // Each flag may appear once across both lists, and a second "-" is refused because
        // `current` has already moved on.
        const char c = peek();
        if (c == '-' && current == &adding) {
            current = &removing;
        } else if ((c == 'i' || c == 'm' || c == 's') && adding.find(c) == std::string::npos &&
                   removing.find(c) == std::string::npos) {
            *current += c;
        } else {
            return fail("invalid group");
        }
        ++pos_;
    }
    if (!eat(':') || (adding.empty() && removing.empty())) {
        return fail("invalid group");
    }
    // The flags hold only up to this group's ")", so the outer values are put back after it. An
    // error return skips that, as the translation ends there.
    const bool saved_dot_all = dot_all_;
    const bool saved_multiline = multiline_;
    if (adding.find('s') != std::string::npos) {
        dot_all_ = true;
    }
    if (removing.find('s') != std::string::npos) {
        dot_all_ = false;
    }
    if (adding.find('m') != std::string::npos) {
        multiline_ = true;
    }
    if (removing.find('m') != std::string::npos) {
        multiline_ = false;
    }
    // Only "i" reaches the output. "(?s-i:.)" opens with "(?-i:" and its "." is written as the
    // any-code-point class.
    if (adding.find('i') != std::string::npos) {
        out_ += "(?i:";
    } else if (removing.find('i') != std::string::npos) {
        out_ += "(?-i:";
    } else {
        out_ += "(?:";
    }
    if (!parse_disjunction()) {
        return false;
    }
    if (!eat(')')) {
        return fail("unterminated group");
    }
    out_ += ')';
    dot_all_ = saved_dot_all;
    multiline_ = saved_multiline;
    leave();
    return true;
}

Result<TranslatedRegexp> translate_ecma_regexp(std::string_view source) { return EcmaRegexpParser(source).translate(); }

}  // namespace zarn::urlpattern::detail
