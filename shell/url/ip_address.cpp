// Host addresses. The IPv4 reader accepts what older resolvers accepted
// ("0x7f.1", "017700000001", "127.1") and saturates oversized numbers, which
// are rejected anyway, so arbitrarily long digit strings cannot overflow.

#include "shell/url/ip_address.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "shell/url/code_points.h"

namespace zarn::url {
namespace {

// Turns address text into numbers and numbers back into canonical text, reporting malformed input
// as an empty optional. For domains, ends_in_number decides whether the host must be an IPv4
// address; parse_ipv4 then splits it on dots, reads each part in its own radix and packs the
// values into 32 bits. parse_ipv6 walks its text once with a cursor, filling eight 16-bit pieces
// and moving those after "::" to the end. The serializers take only the parsed values, so
// different spellings of one address give the same text.
constexpr int kEof = -1;
// Anything above 2^32 - 1 fails, so larger values need not be exact.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;

// The IPv4 number parser, without its validation flag (nothing reads it).
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
    if (input.empty()) return std::nullopt;
    unsigned radix = 10;
    if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
        input.remove_prefix(2);
        radix = 16;
    } else if (input.size() >= 2 && input[0] == '0') {
        input.remove_prefix(1);
        radix = 8;
    }
    // A bare "0x" counts as zero, while a part that was empty from the start, as in "1..2", has
    // already failed above.
    if (input.empty()) return 0;

    std::uint64_t output = 0;
    for (char c : input) {
        unsigned digit = 0;
        if (radix == 16 && is_ascii_hex_digit(c)) digit = static_cast<unsigned>(hex_value(c));
        else if (radix == 10 && is_ascii_digit(c)) digit = static_cast<unsigned>(c - '0');
        else if (radix == 8 && c >= '0' && c <= '7') digit = static_cast<unsigned>(c - '0');
        else return std::nullopt;
        output = output * radix + digit;
        // Clamping on each digit keeps the next product below 2^45, and a clamped value stays
        // clamped, so it still fails the range checks in parse_ipv4.
        if (output > kSaturated) output = kSaturated;
    }
    return output;
}

// Splits on every "." (empty parts kept).
std::vector<std::string_view> split_on_dots(std::string_view input) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = input.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(input.substr(start));
            return parts;
        }
        parts.push_back(input.substr(start, dot - start));
        start = dot + 1;
    }
}

}  // namespace

bool ends_in_number(std::string_view domain) {
    if (!domain.empty() && domain.back() == '.') domain.remove_suffix(1);
    std::size_t dot = domain.rfind('.');
    std::string_view last = dot == std::string_view::npos ? domain : domain.substr(dot + 1);
    if (last.empty()) return false;
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && is_ascii_digit(c);
    // The digit test is not redundant: "08" is no valid octal number, yet it must count as numeric
    // so that parse_ipv4 rejects the host instead of it passing as a name. The second test catches
    // hexadecimal such as "0x7f".
    return all_digits || parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
    std::vector<std::string_view> parts = split_on_dots(input);
    // Drops the empty part left by one trailing dot before the count is checked, so "1.2.3.4." has
    // four parts. The size test keeps an empty input's single part, which then fails as a number.
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return std::nullopt;

    std::vector<std::uint64_t> numbers;
    numbers.reserve(parts.size());
    for (std::string_view part : parts) {
        std::optional<std::uint64_t> number = parse_ipv4_number(part);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) return std::nullopt;
    }
    // The last number fills all the bytes the earlier ones leave: with one number the limit is
    // 2^32, with four it is 256. In "127.1" the limit is 2^24, and the result is 127 * 2^24 + 1,
    // or 127.0.0.1.
    const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit) return std::nullopt;

    std::uint64_t ipv4 = numbers.back();
    for (std::size_t counter = 0; counter + 1 < numbers.size(); ++counter) {
        ipv4 += numbers[counter] << (8 * (3 - counter));
    }
    return static_cast<std::uint32_t>(ipv4);
}

std::string serialize_ipv4(std::uint32_t address) {
    std::string output;
    for (int shift = 24; shift >= 0; shift -= 8) {
        output += std::to_string((address >> shift) & 0xFFU);
        if (shift != 0) output.push_back('.');
    }
    return output;
}

std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
    Ipv6Address address{};
    std::size_t piece_index = 0;
    std::optional<std::size_t> compress;
    std::size_t pointer = 0;
    // Peeks at the current byte without moving. Bytes come back as 0-255, so kEof can't be
    // mistaken for one.
    auto c = [&]() -> int { return pointer < input.size() ? static_cast<unsigned char>(input[pointer]) : kEof; };

    if (c() == ':') {
        if (pointer + 1 >= input.size() || input[pointer + 1] != ':') return std::nullopt;
        pointer += 2;
        ++piece_index;
        compress = piece_index;
    }

    while (c() != kEof) {
        if (piece_index == 8) return std::nullopt;
        // The colon after a piece is consumed with that piece, so one seen here completes "::".
        // Only one is allowed, because two would leave the length of each gap unknown.
        if (c() == ':') {
            if (compress) return std::nullopt;
            ++pointer;
            ++piece_index;
            compress = piece_index;
            continue;
        }

        unsigned value = 0;
        std::size_t length = 0;
        // Stops after four digits; a fifth is then neither a dot nor a colon and fails below.
        while (length < 4 && is_ascii_hex_digit(c())) {
            value = value * 0x10 + static_cast<unsigned>(hex_value(c()));
            ++pointer;
            ++length;
        }

        if (c() == '.') {
            // An embedded IPv4 address fills the last two pieces.
            if (length == 0) return std::nullopt;
            // The digits were read as hexadecimal, so step back and read them again as decimal.
            pointer -= length;
            if (piece_index > 6) return std::nullopt;
            int numbers_seen = 0;
            while (c() != kEof) {
                std::optional<unsigned> ipv4_piece;
                if (numbers_seen > 0) {
                    if (c() == '.' && numbers_seen < 4) ++pointer;
                    else return std::nullopt;
                }
                if (!is_ascii_digit(c())) return std::nullopt;
                while (is_ascii_digit(c())) {
                    unsigned number = static_cast<unsigned>(c() - '0');
                    if (!ipv4_piece) ipv4_piece = number;
                    else if (*ipv4_piece == 0) return std::nullopt;  // no leading zeros
                    else ipv4_piece = *ipv4_piece * 10 + number;
                    if (*ipv4_piece > 255) return std::nullopt;
                    ++pointer;
                }
                // Two decimal numbers share a piece: "1.2" gives 1 * 0x100 + 2 = 0x0102. The index
                // moves on after the second and fourth.
                address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100U + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
            }
            if (numbers_seen != 4) return std::nullopt;
            break;
        }
        if (c() == ':') {
            ++pointer;
            // A single colon may not end the address: "1:" fails, but "1::" goes on to the
            // compression branch.
            if (c() == kEof) return std::nullopt;
        } else if (c() != kEof) {
            return std::nullopt;
        }
        address[piece_index] = static_cast<std::uint16_t>(value);
        ++piece_index;
    }

    if (compress) {
        // Move the pieces after "::" to the end of the address.
        std::size_t swaps = piece_index - *compress;
        // For "1::2" the 2 sits at index 2 with compress also 2, so one swap moves it to index 7
        // and leaves zeros between. Working from the last piece backwards keeps their order.
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(address[piece_index], address[*compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        return std::nullopt;
    }
    return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
    // The first longest run of two or more zero pieces.
    std::optional<std::size_t> compress;
    // Starting at 1 with a strict comparison leaves a lone zero piece uncompressed and lets the
    // first of two equal runs win.
    std::size_t longest_size = 1;
    std::optional<std::size_t> found_index;
    std::size_t found_size = 0;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] != 0) {
            if (found_size > longest_size) {
                compress = found_index;
                longest_size = found_size;
            }
            found_index.reset();
            found_size = 0;
        } else {
            if (!found_index) found_index = i;
            ++found_size;
        }
    }
    // A run that reaches the last piece has no non-zero piece after it to close it in the loop.
    if (found_size > longest_size) compress = found_index;

    constexpr std::string_view kHex = "0123456789abcdef";
    std::string output;
    bool ignore_zero = false;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (ignore_zero && address[i] == 0) continue;
        ignore_zero = false;
        if (compress == i) {
            // After an earlier piece one colon is already written, so a second completes "::".
            output += i == 0 ? "::" : ":";
            ignore_zero = true;
            continue;
        }
        unsigned piece = address[i];
        bool started = false;
        for (int shift = 12; shift >= 0; shift -= 4) {
            unsigned digit = (piece >> shift) & 0xFU;
            // Skips leading zeros but keeps the last digit, so a zero piece prints as "0".
            if (digit == 0 && !started && shift != 0) continue;
            started = true;
            output.push_back(kHex[digit]);
        }
        if (i != 7) output.push_back(':');
    }
    return output;
}

}  // namespace zarn::url
