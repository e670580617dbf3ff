#include "shell/core/download_name.h"

#include <cstdint>

namespace zarn {
namespace {

constexpr std::string_view kFallbackName = "download";
// A longer "extension" is part of the name, not a type, and may be cut.
constexpr std::size_t kMaxExtensionBytes = 32;

// The length of the valid UTF-8 sequence that starts `text` and its code
// point, or length 0 when the bytes there are no valid sequence.
struct Decoded {
    std::size_t length = 0;
    std::uint32_t code_point = 0;
};

Decoded decode_utf8(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return {1, first};
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    std::uint32_t minimum = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2, code_point = first & 0x1F, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, code_point = first & 0x0F, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, code_point = first & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code_point = (code_point << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past Unicode are no text.
    if (code_point < minimum || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) return {};
    return {length, code_point};
}

bool is_control(std::uint32_t code_point) { return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F); }

// The suggestion after its last folder separator, either slash.
std::string_view last_part(std::string_view suggested) {
    const auto separator = suggested.find_last_of("/\\");
    return separator == std::string_view::npos ? suggested : suggested.substr(separator + 1);
}

std::string replace_controls_and_invalid_bytes(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    while (!text.empty()) {
        const Decoded decoded = decode_utf8(text);
        if (decoded.length == 0 || is_control(decoded.code_point)) {
            clean += '_';
            text.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
            continue;
        }
        clean.append(text.substr(0, decoded.length));
        text.remove_prefix(decoded.length);
    }
    return clean;
}

bool is_trimmed(char c) { return c == '.' || c == ' '; }

std::string trim_dots_and_blanks(std::string text) {
    std::size_t begin = 0;
    while (begin < text.size() && is_trimmed(text[begin])) ++begin;
    std::size_t end = text.size();
    while (end > begin && is_trimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The longest prefix of `text` of at most `bytes` bytes that ends between
// two characters. `text` is valid UTF-8 here.
std::string_view utf8_prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Where the extension starts ("." included), or npos when the name has
// none: a dot at the very start belongs to the name.
std::size_t extension_start(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

std::string bound_length(std::string name) {
    if (name.size() <= kMaxDownloadNameBytes) return name;
    std::string_view extension;
    const auto dot = extension_start(name);
    if (dot != std::string_view::npos && name.size() - dot <= kMaxExtensionBytes)
        extension = std::string_view(name).substr(dot);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
    std::string bounded(utf8_prefix(stem, kMaxDownloadNameBytes - extension.size()));
    // A cut can end the stem on a blank or a dot.
    while (!bounded.empty() && is_trimmed(bounded.back())) bounded.pop_back();
    return bounded + std::string(extension);
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
    std::string name = trim_dots_and_blanks(replace_controls_and_invalid_bytes(last_part(suggested)));
    name = bound_length(std::move(name));
    // Cutting may have left only dots and blanks of an extension.
    name = trim_dots_and_blanks(std::move(name));
    return name.empty() ? std::string(kFallbackName) : name;
}

std::string numbered_download_name(std::string_view name, unsigned number) {
    if (number == 0) return std::string(name);
    const auto dot = extension_start(name);
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    return std::string(stem) + " (" + std::to_string(number) + ")" + std::string(extension);
}

}  // namespace zarn
