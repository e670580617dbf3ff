// UTF-8 percent-encoding with a chosen set, and percent-decoding of bytes.

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/url/code_points.h"
#include "shell/url/encode_sets.h"
#include "shell/url/url.h"
#include "shell/url/utf8.h"

namespace zarn::url {
namespace {

// Encodes text byte by byte against a chosen set, and decodes "%XX" back to raw bytes. Encoding
// replaces ill-formed UTF-8 first, whereas decoding takes any bytes and may return text that is
// not UTF-8, which callers must check if they need it. The plus form for spaces is tested before
// the set, which could otherwise give "%20".
std::string encode_valid_utf8(std::string_view input, EncodeSet set, bool space_as_plus) {
    std::string output;
    output.reserve(input.size());
    for (char c : input) {
        if (space_as_plus && c == ' ') {
            output.push_back('+');
            continue;
        }
        append_encoded_byte(output, static_cast<unsigned char>(c), set);
    }
    return output;
}

}  // namespace

std::string percent_encode(std::string_view input, EncodeSet set, bool space_as_plus) {
    if (is_valid_utf8(input)) return encode_valid_utf8(input, set, space_as_plus);
    return encode_valid_utf8(replace_invalid_utf8(input), set, space_as_plus);
}

std::string percent_decode(std::string_view input) {
    std::string output;
    output.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        char c = input[i];
        // A "%" without two hex digits after it is kept as is. Decoded output is not scanned
        // again, so "%2541" becomes "%41", not "A".
        if (c == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) && is_ascii_hex_digit(input[i + 2])) {
            output.push_back(static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2])));
            i += 2;
            continue;
        }
        output.push_back(c);
    }
    return output;
}

}  // namespace zarn::url
