#pragma once
// IPv4 and IPv6 addresses in hosts: parsing (with the legacy IPv4 forms:
// fewer than four parts, hexadecimal "0x" and octal "0" numbers) and the
// canonical serializations.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarn::url {

using Ipv6Address = std::array<std::uint16_t, 8>;

// Whether the last dot-separated part of an ASCII domain (ignoring one
// trailing dot) is a number, which makes the host an IPv4 address or invalid.
bool ends_in_number(std::string_view domain);

std::optional<std::uint32_t> parse_ipv4(std::string_view input);
std::string serialize_ipv4(std::uint32_t address);

// `input` is the text between the brackets.
std::optional<Ipv6Address> parse_ipv6(std::string_view input);
// Without brackets; the longest run of two or more zero pieces becomes "::".
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace zarn::url
