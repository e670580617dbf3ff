#pragma once
// Character classes the URL parser switches on. The parser walks UTF-8
// bytes: every class it tests is ASCII, and a byte of 0x80 or above only ever
// belongs to a multi-byte sequence that is copied or percent-encoded whole,
// so testing bytes gives the same answers as testing code points.

#include <string_view>

namespace zarn::url {

constexpr bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_upper_alpha(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_ascii_lower_alpha(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_ascii_alpha(int c) { return is_ascii_upper_alpha(c) || is_ascii_lower_alpha(c); }
constexpr bool is_ascii_alphanumeric(int c) { return is_ascii_alpha(c) || is_ascii_digit(c); }
constexpr bool is_ascii_hex_digit(int c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool is_ascii_tab_or_newline(int c) { return c == '\t' || c == '\n' || c == '\r'; }
constexpr bool is_c0_control(int c) { return c >= 0 && c <= 0x1F; }
constexpr bool is_c0_control_or_space(int c) { return c >= 0 && c <= 0x20; }

constexpr char ascii_lower(char c) { return is_ascii_upper_alpha(c) ? static_cast<char>(c + ('a' - 'A')) : c; }

// Value of an ASCII hex digit; the caller has checked is_ascii_hex_digit.
constexpr int hex_value(int c) {
    if (is_ascii_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

constexpr bool is_forbidden_host_code_point(int c) {
    switch (c) {
        case 0x00:
        case '\t':
        case '\n':
        case '\r':
        case ' ':
        case '#':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '@':
        case '[':
        case '\\':
        case ']':
        case '^':
        case '|': return true;
        default: return false;
    }
}

constexpr bool is_forbidden_domain_code_point(int c) {
    return is_forbidden_host_code_point(c) || is_c0_control(c) || c == '%' || c == 0x7F;
}

constexpr bool is_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Two code points: an ASCII alpha, then ":" or "|".
constexpr bool is_windows_drive_letter(std::string_view text) {
    return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

constexpr bool is_normalized_windows_drive_letter(std::string_view text) {
    return is_windows_drive_letter(text) && text[1] == ':';
}

// A drive letter followed by the end of the text or by one of "/\?#".
constexpr bool starts_with_windows_drive_letter(std::string_view text) {
    if (text.size() < 2 || !is_windows_drive_letter(text.substr(0, 2))) return false;
    if (text.size() == 2) return true;
    char third = text[2];
    return third == '/' || third == '\\' || third == '?' || third == '#';
}

}  // namespace zarn::url
