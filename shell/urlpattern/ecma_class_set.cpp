// Character classes in the script engine's "v" mode: nested classes, "\q{}"
// strings, and the "&&" / "--" set operations, which PCRE2 10.42 lacks and
// which are written as lookarounds on one code point.

#include <algorithm>
#include <span>

#include "shell/urlpattern/ecma_regexp_parser.h"

namespace zarn::urlpattern::detail {
namespace {

// Translates a bracketed character class into an equivalent PCRE2 expression and appends it to
// out_. parse_class reads the contents recursively into a ClassSet, which keeps three things
// apart: items that fit inside one bracket class, complete expressions for one code point
// (alternatives), and strings. parse_class_operand reads one member at a time and the set
// functions combine them. Only the outermost class writes to out_, and only after its closing
// bracket, because a later "&&" or "--" can still change everything read so far.
constexpr std::string_view kAnyCodePoint = "[\\x{0}-\\x{10ffff}]";

// Both ends are inclusive. The tables below must stay in ascending order without overlaps, because
// append_ranges builds a complement from the gaps between neighbours.
struct CodePointRange {
    char32_t first;
    char32_t last;
};

// The script engine's "\d", "\w" and "\s" (white space and line terminators).
constexpr CodePointRange kDigits[] = {{U'0', U'9'}};
constexpr CodePointRange kWordCharacters[] = {{U'0', U'9'}, {U'A', U'Z'}, {U'_', U'_'}, {U'a', U'z'}};
constexpr CodePointRange kWhiteSpace[] = {
    {0x09, 0x0D},     {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680}, {0x2000, 0x200A},
    {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF},
};

void append_ranges(std::string& items, std::span<const CodePointRange> ranges, bool complement) {
    if (!complement) {
        for (const auto& range : ranges) {
            append_pcre2_range(items, range.first, range.last);
        }
        return;
    }
    char32_t next = 0;
    for (const auto& range : ranges) {
        // A range that starts exactly at next leaves no gap to write. For kDigits the complement
        // is 0 to 0x2F here, then 0x3A to 0x10FFFF after the loop.
        if (range.first > next) {
            append_pcre2_range(items, next, range.first - 1);
        }
        next = range.last + 1;
    }
    // This needs the last range to end below 0x10FFFF, or next would already lie past the end.
    append_pcre2_range(items, next, 0x10FFFF);
}

bool is_class_set_syntax_character(char c) { return std::string_view("()[]{}/-\\|").find(c) != std::string_view::npos; }

// Escapes such as "\&" and "\-" are valid only inside a class; parse_character_escape refuses
// them, so they are tested before it is called.
bool is_class_set_reserved_punctuator(char c) {
    return std::string_view("&-!#%,:;<=>@`~").find(c) != std::string_view::npos;
}

// A single "!" is an ordinary member but a doubled one is reserved: "[a!b]" parses and "[a!!b]"
// fails.
bool is_reserved_double_punctuator(char first, char second) {
    return first == second && std::string_view("&!#$%*+,.:;<=>?@^`~").find(first) != std::string_view::npos;
}

// The single-code-point part of a set, or "" when it has none.
std::string chars_expression(const ClassSet& set) {
    std::vector<std::string> parts;
    if (!set.items.empty()) {
        parts.push_back("[" + set.items + "]");
    }
    parts.insert(parts.end(), set.alternatives.begin(), set.alternatives.end());
    if (parts.empty()) {
        return {};
    }
    if (parts.size() == 1) {
        return parts.front();
    }
    // The group stops the "|" from splitting whatever is put around the result, such as the
    // lookaheads of the set operations.
    std::string joined = "(?:";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        joined += (i == 0 ? "" : "|") + parts[i];
    }
    return joined + ")";
}

bool contains(const std::vector<std::u32string>& strings, const std::u32string& value) {
    return std::find(strings.begin(), strings.end(), value) != strings.end();
}

}  // namespace

// Strings and single code points are intersected separately. They cannot equal each other, because
// a "\q{}" string of one code point is stored as an item, not as a string.
ClassSet intersect_class_sets(const ClassSet& left, const ClassSet& right) {
    ClassSet result;
    for (const auto& text : left.strings) {
        if (contains(right.strings, text)) {
            result.strings.push_back(text);
        }
    }
    const std::string left_chars = chars_expression(left);
    const std::string right_chars = chars_expression(right);
    if (!left_chars.empty() && !right_chars.empty()) {
        // Both sides match exactly one code point, so the lookahead tests the same one that
        // right_chars then consumes. For "[[a-z]&&[aeiou]]" the lookahead checks a to z and the
        // vowel class does the matching.
        result.alternatives.push_back("(?:(?=" + left_chars + ")" + right_chars + ")");
    }
    // This follows the operands, not the outcome: two operands with different strings still set
    // it, and the class then cannot be negated.
    result.may_contain_strings = left.may_contain_strings && right.may_contain_strings;
    return result;
}

ClassSet subtract_class_sets(const ClassSet& left, const ClassSet& right) {
    ClassSet result;
    for (const auto& text : left.strings) {
        if (!contains(right.strings, text)) {
            result.strings.push_back(text);
        }
    }
    const std::string left_chars = chars_expression(left);
    const std::string right_chars = chars_expression(right);
    if (!left_chars.empty()) {
        if (right_chars.empty()) {
            // With nothing to subtract, the items stay items, so a later negation can still use
            // the plain "[^...]" form.
            result.items = left.items;
            result.alternatives = left.alternatives;
        } else {
            result.alternatives.push_back("(?:(?!" + right_chars + ")" + left_chars + ")");
        }
    }
    // Subtraction cannot add strings, so left alone decides; the flag stays set even when all of
    // its strings were removed.
    result.may_contain_strings = left.may_contain_strings;
    return result;
}

// Items are fragments without brackets, so a union is plain concatenation. Duplicates are kept and
// only repeat something that already matches.
void merge_class_sets(ClassSet& into, const ClassSet& from) {
    into.items += from.items;
    into.alternatives.insert(into.alternatives.end(), from.alternatives.begin(), from.alternatives.end());
    into.strings.insert(into.strings.end(), from.strings.begin(), from.strings.end());
    into.may_contain_strings = into.may_contain_strings || from.may_contain_strings;
}

std::string class_set_expression(const ClassSet& set) {
    // Longer strings are tried first, single code points next, the empty
    // string last.
    std::vector<std::u32string> strings = set.strings;
    std::stable_sort(strings.begin(), strings.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::vector<std::string> parts;
    bool has_empty = false;
    for (const auto& text : strings) {
        if (text.empty()) {
            has_empty = true;
            continue;
        }
        std::string literal;
        for (const char32_t code_point : text) {
            append_pcre2_literal(literal, code_point);
        }
        parts.push_back(std::move(literal));
    }
    const std::string chars = chars_expression(set);
    if (!chars.empty()) {
        parts.push_back(chars);
    }
    // The empty part becomes an empty last branch: "[\q{abc|d|}]" tries "abc", then the class
    // holding d, then nothing.
    if (has_empty) {
        parts.emplace_back();
    }
    // An empty class "[]" must fail to match, not match the empty string, and an empty negative
    // lookahead fails at every position.
    if (parts.empty()) {
        return "(?:(?!))";
    }
    // chars is already a single unit for a quantifier. A lone string is not, and goes on to get a
    // group: without one, "[\q{ab}]+" would repeat only the b.
    if (parts.size() == 1 && !chars.empty()) {
        return chars;
    }
    std::string joined = "(?:";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        joined += (i == 0 ? "" : "|") + parts[i];
    }
    return joined + ")";
}

std::string negated_class_set_expression(const ClassSet& set) {
    if (set.alternatives.empty()) {
        // The complement of an empty set, as in "[^]", is any code point. The explicit range
        // includes newlines, which a PCRE2 dot leaves out by default.
        return set.items.empty() ? std::string(kAnyCodePoint) : "[^" + set.items + "]";
    }
    return "(?:(?!" + chars_expression(set) + ")" + std::string(kAnyCodePoint) + ")";
}

bool EcmaRegexpParser::parse_class() {
    if (!enter()) {
        return false;
    }
    ++pos_;  // "["
    const bool negated = eat('^');
    ClassSet set;
    if (!parse_class_contents(set)) {
        return false;
    }
    if (!eat(']')) {
        return fail("unterminated character class");
    }
    if (negated) {
        // A negated class consumes one code point, so it has no meaning for a set with longer or
        // empty strings.
        if (set.may_contain_strings) {
            return fail("negated character class may contain strings");
        }
        out_ += negated_class_set_expression(set);
    } else {
        out_ += class_set_expression(set);
    }
    leave();
    return true;
}

// Stops before "]" or at the end of the pattern without reading the bracket; the callers eat it
// and report an unterminated class.
bool EcmaRegexpParser::parse_class_contents(ClassSet& set) {
    if (at_end() || peek() == ']') {
        return true;
    }
    bool was_range = false;
    if (!parse_class_operand(true, set, was_range)) {
        return false;
    }
    if (looking_at("&&") || looking_at("--")) {
        // A bare range cannot be an operand: "[a-z&&b]" fails, while "[[a-z]&&b]" is accepted.
        if (was_range) {
            return fail("invalid set operation in character class");
        }
        const bool intersection = looking_at("&&");
        const std::string_view operation = intersection ? "&&" : "--";
        // One operator may repeat and applies from left to right, so "[a--b--c]" removes b, then
        // c. A change of operator ends the loop and fails the "]" test below.
        while (looking_at(operation)) {
            pos_ += 2;
            if (intersection && peek() == '&') {
                return fail("invalid character in character class");
            }
            ClassSet operand;
            if (!parse_class_operand(false, operand, was_range)) {
                return false;
            }
            set = intersection ? intersect_class_sets(set, operand) : subtract_class_sets(set, operand);
        }
        if (peek() != ']') {
            return fail("invalid set operation in character class");
        }
        return true;
    }
    while (!at_end() && peek() != ']') {
        // Members listed side by side form a union, which cannot be mixed with operators:
        // "[ab&&c]" is refused.
        if (looking_at("&&") || looking_at("--")) {
            return fail("invalid set operation in character class");
        }
        // Each member needs its own set, because parse_nested_class overwrites the one it is
        // given.
        ClassSet operand;
        if (!parse_class_operand(true, operand, was_range)) {
            return false;
        }
        merge_class_sets(set, operand);
    }
    return true;
}

bool EcmaRegexpParser::parse_class_operand(bool allow_range, ClassSet& set, bool& was_range) {
    was_range = false;
    if (at_end()) {
        return fail("unterminated character class");
    }
    if (peek() == '[') {
        return parse_nested_class(set);
    }
    if (looking_at("\\q")) {
        pos_ += 2;
        if (!eat('{')) {
            return fail("invalid escape");
        }
        return parse_class_string_disjunction(set);
    }
    bool found = false;
    if (!parse_class_escape_set(set, found)) {
        return false;
    }
    if (found) {
        return true;
    }
    char32_t first = 0;
    if (!parse_class_set_character(first)) {
        return false;
    }
    // Two hyphens are the subtraction operator, so in "[a--b]" the a is taken alone and
    // parse_class_contents handles the rest.
    if (allow_range && peek() == '-' && peek(1) != '-') {
        ++pos_;
        char32_t last = 0;
        if (!parse_class_set_character(last)) {
            return false;
        }
        if (last < first) {
            return fail("range out of order in character class");
        }
        append_pcre2_range(set.items, first, last);
        was_range = true;
        return true;
    }
    append_pcre2_range(set.items, first, first);
    return true;
}

bool EcmaRegexpParser::parse_nested_class(ClassSet& set) {
    if (!enter()) {
        return false;
    }
    ++pos_;  // "["
    const bool negated = eat('^');
    ClassSet inner;
    if (!parse_class_contents(inner)) {
        return false;
    }
    if (!eat(']')) {
        return fail("unterminated character class");
    }
    leave();
    // The parts pass through unchanged, so "[[a-z]b]" still ends up as one bracket class.
    if (!negated) {
        set = std::move(inner);
        return true;
    }
    if (inner.may_contain_strings) {
        return fail("negated character class may contain strings");
    }
    set = ClassSet{};
    set.alternatives.push_back(negated_class_set_expression(inner));
    return true;
}

// After "\q{": strings separated by "|", up to "}".
bool EcmaRegexpParser::parse_class_string_disjunction(ClassSet& set) {
    std::u32string current;
    const auto finish = [&set](const std::u32string& text) {
        // Stored as an item, one code point can be negated: "[^\q{a}]" is valid, "[^\q{ab}]" is
        // not. The empty string counts as a string.
        if (text.size() == 1) {
            append_pcre2_range(set.items, text[0], text[0]);
            return;
        }
        set.strings.push_back(text);
        set.may_contain_strings = true;
    };
    while (true) {
        if (at_end()) {
            return fail("unterminated class string disjunction");
        }
        if (eat('}')) {
            finish(current);
            return true;
        }
        if (eat('|')) {
            finish(current);
            current.clear();
            continue;
        }
        char32_t code_point = 0;
        if (!parse_class_set_character(code_point)) {
            return false;
        }
        current.push_back(code_point);
    }
}

bool EcmaRegexpParser::parse_class_set_character(char32_t& code_point) {
    if (at_end()) {
        return fail("unterminated character class");
    }
    const char c = peek();
    if (c == '\\') {
        ++pos_;
        const char escaped = peek();
        if (at_end()) {
            return fail("\\ at end of pattern");
        }
        // Backspace is the meaning of "\b" only inside a class, so parse_character_escape does not
        // know it.
        if (escaped == 'b') {
            ++pos_;
            code_point = 0x08;
            return true;
        }
        if (is_class_set_reserved_punctuator(escaped)) {
            ++pos_;
            code_point = static_cast<unsigned char>(escaped);
            return true;
        }
        return parse_character_escape(code_point);
    }
    if (is_reserved_double_punctuator(c, peek(1)) || is_class_set_syntax_character(c)) {
        return fail("invalid character in character class");
    }
    code_point = next_code_point();
    return true;
}

// "\d" "\D" "\w" "\W" "\s" "\S" "\p{..}" "\P{..}" as class items; `found`
// is false (and nothing is read) for any other text.
bool EcmaRegexpParser::parse_class_escape_set(ClassSet& set, bool& found) {
    found = false;
    if (peek() != '\\') {
        return true;
    }
    const char c = peek(1);
    std::span<const CodePointRange> ranges;
    switch (c) {
        case 'd':
        case 'D': ranges = kDigits; break;
        case 'w':
        case 'W': ranges = kWordCharacters; break;
        case 's':
        case 'S': ranges = kWhiteSpace; break;
        case 'p':
        case 'P': {
            pos_ += 2;
            std::string item;
            if (!parse_property_escape(c == 'P', item)) {
                return false;
            }
            set.items += item;
            found = true;
            return true;
        }
        default: return true;
    }
    pos_ += 2;
    // The ranges are written out, so the result does not depend on how PCRE2 is set to read its
    // own "\d", "\w" and "\s".
    append_ranges(set.items, ranges, c == 'D' || c == 'W' || c == 'S');
    found = true;
    return true;
}

}  // namespace zarn::urlpattern::detail
