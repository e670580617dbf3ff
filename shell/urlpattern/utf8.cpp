/*
 * Converts between UTF-8 bytes and code points, one code point at a time. The decoder has no
 * separate error path: it answers a bad sequence with U+FFFD and steps a single byte, and the
 * other functions build on that step. The well-formedness check uses the step to tell damage from
 * a real U+FFFD, and the scalar-value conversion feeds each decoded value straight to the encoder.
 */
#include "shell/urlpattern/utf8.h"

namespace zarn::urlpattern::detail {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

}  // namespace

// `pos` must be below `text.size()`, since the lead byte is read unchecked. The value builds up
// six bits at a time: E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC.
char32_t decode_code_point(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
        minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
        minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    // Keeps the loop below from reading past the end of the text.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!is_continuation(byte)) {
            ++pos;
            return kReplacementCharacter;
        }
        value = (value << 6U) | (byte & 0x3FU);
    }
    // Overlong forms, surrogates and values past U+10FFFF are ill-formed.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += length;
    return value;
}

// Encodes without validating, so the caller must pass a scalar value, which is what the decoder
// returns.
void append_code_point(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (code_point >> 6U)));
        out.push_back(static_cast<char>(0x80U | (code_point & 0x3FU)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (code_point >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (code_point & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (code_point >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((code_point >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (code_point & 0x3FU)));
    }
}

bool is_well_formed(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80U) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // A real U+FFFD in the text takes three bytes, so only a one-byte step marks an ill-formed
        // sequence.
        if (decode_code_point(text, pos) == kReplacementCharacter && pos - start == 1) {
            return false;
        }
    }
    return true;
}

std::string to_scalar_values(std::string_view text) {
    if (is_well_formed(text)) {
        return std::string(text);
    }
    std::string out;
    // Each replaced byte grows to three, so the spare room covers four replacements before the
    // string must grow.
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        append_code_point(out, decode_code_point(text, pos));
    }
    return out;
}

}  // namespace zarn::urlpattern::detail
