// UTF-8 checking and repair with the decoder's error rule: a sequence stops
// at the first byte that cannot continue it, that stretch becomes one
// U+FFFD, and the offending byte starts afresh.

#include "shell/url/utf8.h"

#include <cstddef>

namespace zarn::url {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `text[at]`, or 0 with `consumed`
// set to how many bytes form the ill-formed stretch to replace.
std::size_t sequence_length(std::string_view text, std::size_t at, std::size_t& consumed) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return 1;

    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;  // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        consumed = 1;
        return 0;
    }

    std::size_t seen = 1;
    while (seen <= needed) {
        if (at + seen >= text.size()) break;
        unsigned char next = byte(at + seen);
        if (next < lower || next > upper) break;
        lower = 0x80;
        upper = 0xBF;
        ++seen;
    }
    if (seen == needed + 1) return seen;
    consumed = seen;
    return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        std::size_t consumed = 0;
        std::size_t length = sequence_length(text, at, consumed);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string replace_invalid_utf8(std::string_view text) {
    std::string output;
    output.reserve(text.size() + 8);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t consumed = 0;
        std::size_t length = sequence_length(text, at, consumed);
        if (length == 0) {
            output += kReplacement;
            at += consumed;
        } else {
            output.append(text, at, length);
            at += length;
        }
    }
    return output;
}

}  // namespace zarn::url
