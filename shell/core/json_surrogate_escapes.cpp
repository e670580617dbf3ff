/*
 * Walks JSON text once from left to right, building a copy in which escapes of unpaired surrogates
 * are rewritten. At a backslash the walk asks unicode_escape_at for the unit there and for the one
 * directly behind it, and the two together decide what is copied and how far to move. The rest of
 * the JSON is not validated.
 */
#include "shell/core/json_surrogate_escapes.h"

namespace zarn {
namespace {

constexpr std::size_t kEscapeLength = 6;  // "\uXXXX"

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<unsigned> unicode_escape_at(std::string_view text, std::size_t at) {
    // The length test comes first and keeps the reads below in range; an `at` beyond the end
    // simply gives no value.
    if (at + kEscapeLength > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    unsigned unit = 0;
    for (std::size_t i = at + 2; i < at + kEscapeLength; ++i) {
        const int digit = hex_digit_value(text[i]);
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return unit;
}

std::string replace_lone_surrogate_escapes(std::string_view json_text) {
    std::string out;
    out.reserve(json_text.size());
    std::size_t at = 0;
    while (at < json_text.size()) {
        if (json_text[at] != '\\' || at + 1 >= json_text.size()) {
            out += json_text[at++];
            continue;
        }
        const std::optional<unsigned> unit = unicode_escape_at(json_text, at);
        // Any other escape is copied whole, so an escaped backslash followed
        // by "u" is never read as the start of an escape.
        if (!unit) {
            out.append(json_text.substr(at, 2));
            at += 2;
            continue;
        }
        const std::optional<unsigned> next = unicode_escape_at(json_text, at + kEscapeLength);
        if (is_high_surrogate(*unit) && next && is_low_surrogate(*next)) {
            out.append(json_text.substr(at, 2 * kEscapeLength));
            at += 2 * kEscapeLength;
        } else if (is_high_surrogate(*unit) || is_low_surrogate(*unit)) {
            // Six characters replace six, so the output never outgrows the reserved size.
            out += "\\uFFFD";
            at += kEscapeLength;
        } else {
            out.append(json_text.substr(at, kEscapeLength));
            at += kEscapeLength;
        }
    }
    return out;
}

}  // namespace zarn
