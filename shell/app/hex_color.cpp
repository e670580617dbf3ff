/*
 * Parses a "#"-led hex colour into four 8-bit channels. The length picks one or two digits per
 * channel, and a single loop reads both forms; a wrong length or a bad digit gives no value.
 */
#include "shell/app/hex_color.h"

#include <array>
#include <cstdint>

namespace zarn::app {
namespace {

std::optional<std::uint8_t> hex_digit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace

std::optional<platform::Rgba> parse_hex_color(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    // Short forms repeat each digit: "#f80" is "#ff8800".
    const bool short_form = text.size() == 3 || text.size() == 4;
    if (!short_form && text.size() != 6 && text.size() != 8) return std::nullopt;
    const std::size_t width = short_form ? 1 : 2;
    // Alpha starts at 255, so the forms without alpha digits come out opaque.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i * width < text.size(); ++i) {
        auto high = hex_digit(text[i * width]);
        // With width 1 both indices meet on the same digit: "8" gives 8 * 16 + 8 = 136, or 0x88.
        auto low = hex_digit(text[i * width + width - 1]);
        if (!high || !low) return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return platform::Rgba{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace zarn::app
