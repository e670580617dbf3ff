#include "shell/glob/glob.h"

#include <cstddef>
#include <optional>

namespace zarn::glob {
namespace {

// Labels are UTF-8; "?" and classes take one code point. Ill-formed bytes
// count as one code point each, so matching never stalls on them.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
        value = lead & 0x07U;
    } else if (lead >= 0xE0) {
        length = lead < 0xF0 ? 3 : 1;
        value = lead & 0x0FU;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1FU;
    }
    if (length == 1 || pos + length > text.size()) {
        ++pos;
        return lead;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0U) != 0x80U) {
            ++pos;
            return lead;
        }
        value = (value << 6U) | (byte & 0x3FU);
    }
    pos += length;
    return value;
}

// Reads a class starting just after "[" at `pos`. Returns whether `c` is in
// it and moves `pos` past the closing "]"; no value for a malformed class.
std::optional<bool> match_class(std::string_view pattern, std::size_t& pos, char32_t c) {
    bool negated = false;
    if (pos < pattern.size() && pattern[pos] == '!') {
        negated = true;
        ++pos;
    }
    bool matched = false;
    bool first = true;
    while (true) {
        if (pos >= pattern.size()) {
            return std::nullopt;
        }
        // A "]" right after the opening bracket is an ordinary member.
        if (pattern[pos] == ']' && !first) {
            ++pos;
            return matched != negated;
        }
        first = false;
        if (pattern[pos] == '\\' && ++pos >= pattern.size()) {
            return std::nullopt;
        }
        const char32_t low = next_code_point(pattern, pos);
        char32_t high = low;
        if (pos + 1 < pattern.size() && pattern[pos] == '-' && pattern[pos + 1] != ']') {
            ++pos;
            if (pattern[pos] == '\\' && ++pos >= pattern.size()) {
                return std::nullopt;
            }
            high = next_code_point(pattern, pos);
            if (high < low) {
                return std::nullopt;
            }
        }
        if (c >= low && c <= high) {
            matched = true;
        }
    }
}

// Whether one pattern element at `pos` matches `c`; advances `pos` past the
// element. No value for a malformed element.
std::optional<bool> match_element(std::string_view pattern, std::size_t& pos, char32_t c) {
    if (pattern[pos] == '?') {
        ++pos;
        return true;
    }
    if (pattern[pos] == '[') {
        ++pos;
        return match_class(pattern, pos, c);
    }
    if (pattern[pos] == '\\' && ++pos >= pattern.size()) {
        return std::nullopt;
    }
    return next_code_point(pattern, pos) == c;
}

// Greedy matching with one backtrack point per "*": linear in practice and
// never recursive, whatever the pattern.
std::optional<bool> run(std::string_view pattern, std::string_view label) {
    std::size_t p = 0;
    std::size_t l = 0;
    std::optional<std::size_t> star_pattern;
    std::size_t star_label = 0;
    while (l < label.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star_pattern = ++p;
            star_label = l;
            continue;
        }
        if (p < pattern.size()) {
            std::size_t next_p = p;
            std::size_t next_l = l;
            const auto element = match_element(pattern, next_p, next_code_point(label, next_l));
            if (!element) {
                return std::nullopt;
            }
            if (*element) {
                p = next_p;
                l = next_l;
                continue;
            }
        }
        if (!star_pattern) {
            return false;
        }
        // Let the last "*" swallow one more code point and retry.
        p = *star_pattern;
        next_code_point(label, star_label);
        l = star_label;
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Checks every element once, so that matches() can trust the text.
bool is_well_formed(std::string_view pattern) {
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        if (pattern[pos] == '*') {
            ++pos;
        } else if (!match_element(pattern, pos, 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

Result<Pattern> Pattern::compile(std::string_view pattern) {
    if (!is_well_formed(pattern)) {
        return make_error("invalid glob pattern \"" + std::string(pattern) +
                          "\": unterminated class, reversed range or trailing backslash");
    }
    return Pattern(std::string(pattern));
}

bool Pattern::matches(std::string_view label) const {
    // A literal pattern that equals the label matches; anything else takes
    // the full walk, which also decides how odd byte sequences compare.
    if (literal_ && label == text_) return true;
    const auto matched = run(text_, label);
    return matched && *matched;
}

}  // namespace zarn::glob
