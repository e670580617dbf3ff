#include "shell/app/downloads/safe_download_name.h"

#include "shell/url/utf8.h"

namespace zarn::app {
namespace {

constexpr std::string_view kFallbackName = "download";
// A longer "extension" is part of the name, not a type, and may be cut.
constexpr std::size_t kMaxExtensionBytes = 32;

bool is_c0_or_c1(char32_t code_point) { return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F); }

// Unicode's bidirectional controls reorder what follows them on screen:
// "invoice<RLO>fdp.exe" shows as "invoiceexe.pdf" in a notification or a
// file manager.
bool is_bidi_control(char32_t code_point) {
    return code_point == 0x061C || code_point == 0x200E || code_point == 0x200F ||
           (code_point >= 0x202A && code_point <= 0x202E) || (code_point >= 0x2066 && code_point <= 0x2069);
}

bool is_control(char32_t code_point) { return is_c0_or_c1(code_point) || is_bidi_control(code_point); }

// The suggestion after its last folder separator, either slash.
std::string_view last_part(std::string_view suggested) {
    const auto separator = suggested.find_last_of("/\\");
    return separator == std::string_view::npos ? suggested : suggested.substr(separator + 1);
}

std::string replace_controls_and_invalid_bytes(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t code_point = url::decode_code_point(text, pos);
        // An ill-formed sequence decodes as the replacement character.
        if (code_point == url::kReplacementCharacter || is_control(code_point)) {
            clean += '_';
        } else {
            clean.append(text.substr(start, pos - start));
        }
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

std::string bound_length(std::string name) {
    if (name.size() <= kMaxDownloadNameBytes) return name;
    std::string_view extension;
    const auto dot = download_extension_start(name);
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

}  // namespace zarn::app
