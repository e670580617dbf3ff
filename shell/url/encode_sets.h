#pragma once
// Membership in the percent-encode sets, as one 128-bit mask per set for the
// ASCII range. Every set also holds all non-ASCII code points, so a UTF-8
// byte of 0x80 or above is always encoded; encoding a code point's bytes one
// at a time gives the same text as encoding the code point.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/url/url.h"

namespace zarn::url {

struct AsciiMask {
    std::uint64_t low = 0;   // code points 0x00-0x3F
    std::uint64_t high = 0;  // code points 0x40-0x7F

    constexpr void add(unsigned c) {
        if (c < 64) low |= std::uint64_t{1} << c;
        else high |= std::uint64_t{1} << (c - 64);
    }
    constexpr void add(std::string_view chars) {
        for (char c : chars) add(static_cast<unsigned char>(c));
    }
    constexpr bool has(unsigned c) const { return c < 64 ? ((low >> c) & 1U) != 0 : ((high >> (c - 64)) & 1U) != 0; }
};

constexpr std::array<AsciiMask, 8> make_encode_set_masks() {
    AsciiMask c0;
    for (unsigned c = 0; c <= 0x1F; ++c) c0.add(c);
    c0.add(0x7F);  // everything above U+007E

    AsciiMask fragment = c0;
    fragment.add(" \"<>`");
    AsciiMask query = c0;
    query.add(" \"#<>");
    AsciiMask special_query = query;
    special_query.add("'");
    AsciiMask path = query;
    path.add("?^`{}");
    AsciiMask userinfo = path;
    userinfo.add("/:;=@[\\]|");
    AsciiMask component = userinfo;
    component.add("$%&+,");
    AsciiMask form = component;
    form.add("!'()~");

    // Indexed by EncodeSet.
    return {c0, fragment, query, special_query, path, userinfo, component, form};
}

inline constexpr std::array<AsciiMask, 8> kEncodeSetMasks = make_encode_set_masks();

constexpr bool in_encode_set(unsigned char byte, EncodeSet set) {
    return byte >= 0x80 || kEncodeSetMasks[static_cast<std::size_t>(set)].has(byte);
}

// Appends `byte` as is, or as "%XX" with upper-case hex digits when the set
// holds it.
inline void append_encoded_byte(std::string& output, unsigned char byte, EncodeSet set) {
    if (!in_encode_set(byte, set)) {
        output.push_back(static_cast<char>(byte));
        return;
    }
    constexpr std::string_view kHex = "0123456789ABCDEF";
    output.push_back('%');
    output.push_back(kHex[byte >> 4]);
    output.push_back(kHex[byte & 0x0F]);
}

}  // namespace zarn::url
