// The decoder's error rule follows the table of well-formed byte sequences:
// after most lead bytes any continuation byte (80-BF) may follow, but after
// E0, ED, F0 and F4 the second byte has a narrower range, which is what
// rules out overlong forms, surrogates and values past U+10FFFF at the
// earliest byte that shows them.

#include "shell/url/utf8.h"

namespace zarn::url {
namespace {

constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";

// One step of decoding: a well-formed sequence with its scalar value, or a
// maximal ill-formed subsequence (always at least one byte).
struct Sequence {
    std::size_t length;
    bool well_formed;
    char32_t code_point;
};

Sequence ill_formed(std::size_t length) { return Sequence{length, false, kReplacementCharacter}; }

Sequence read_sequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return Sequence{1, true, lead};

    std::size_t continuations = 0;
    char32_t value = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0FU;
        if (lead == 0xE0) lower = 0xA0;  // below is overlong
        if (lead == 0xED) upper = 0x9F;  // above is a surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07U;
        if (lead == 0xF0) lower = 0x90;  // below is overlong
        if (lead == 0xF4) upper = 0x8F;  // above is past U+10FFFF
    } else {
        // A continuation byte, C0, C1 or F5-FF: no sequence starts here.
        return ill_formed(1);
    }

    std::size_t length = 1;
    while (length <= continuations) {
        if (at + length >= text.size()) return ill_formed(length);
        const unsigned char next = byte(at + length);
        if (next < lower || next > upper) return ill_formed(length);
        value = (value << 6U) | (next & 0x3FU);
        lower = 0x80;
        upper = 0xBF;
        ++length;
    }
    return Sequence{length, true, value};
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const Sequence sequence = read_sequence(text, at);
        if (!sequence.well_formed) return false;
        at += sequence.length;
    }
    return true;
}

std::string replace_invalid_utf8(std::string_view text) {
    std::string output;
    output.reserve(text.size() + 8);
    // Well-formed stretches are copied whole, up to each ill-formed one.
    std::size_t copied_up_to = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const Sequence sequence = read_sequence(text, at);
        if (!sequence.well_formed) {
            output.append(text, copied_up_to, at - copied_up_to);
            output += kEncodedReplacement;
            copied_up_to = at + sequence.length;
        }
        at += sequence.length;
    }
    output.append(text, copied_up_to);
    return output;
}

char32_t decode_code_point(std::string_view text, std::size_t& pos) {
    const Sequence sequence = read_sequence(text, pos);
    pos += sequence.length;
    return sequence.code_point;
}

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

}  // namespace zarn::url
