/*
 * Decides a MIME type by running the first bytes of a resource through a fixed series of checks,
 * the first hit winning. sniff_unknown_mime_type cuts off the header and hands it to first_match
 * with one signature table after another; first_match goes through the rows with matches, which
 * gets the bit mask of each pattern byte from mask_at. Audio and video go through
 * match_audio_or_video, which adds the algorithmic checks after its table. If nothing hits, a scan
 * for binary data bytes picks between the two fallback types. The tables are constants, and
 * nothing is kept between calls.
 */
#include "shell/assets/mime_sniff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "shell/assets/media_signatures.h"

namespace zarn::assets {

namespace {

using namespace std::string_view_literals;

enum class Leading { none, whitespace };
enum class Letters { exact, ascii_case_insensitive };
enum class Ending { anything, tag_terminating_byte };

// One row of a signature table. The pattern mask is either given as bytes
// or derived from `letters`: 0xDF for every ASCII upper-case letter of the
// pattern (so either case matches) and 0xFF for everything else.
struct Signature {
    // A byte whose mask is 0x00 must itself be 0x00 here, because the masked input is compared
    // with the pattern as it stands.
    std::string_view pattern;
    // When given, it must be at least as long as the pattern, since mask_at indexes it by pattern
    // position.
    std::string_view mask;  // empty: derived from `letters`
    Leading leading = Leading::none;
    Letters letters = Letters::exact;
    Ending ending = Ending::anything;
    std::string_view mime_type;
};

// Letters in `opening` must be upper case. A lower-case pattern letter would get the mask 0xFF and
// match lower-case input only.
constexpr Signature html_tag(std::string_view opening) {
    return {opening,    {}, Leading::whitespace, Letters::ascii_case_insensitive, Ending::tag_terminating_byte,
            "text/html"};
}

constexpr Signature exact(std::string_view pattern, std::string_view mime_type) {
    return {pattern, {}, Leading::none, Letters::exact, Ending::anything, mime_type};
}

constexpr Signature masked(std::string_view pattern, std::string_view mask, std::string_view mime_type) {
    return {pattern, mask, Leading::none, Letters::exact, Ending::anything, mime_type};
}

// Sniffed only when scriptable types may be produced.
constexpr std::array kScriptableSignatures = {
    html_tag("<!DOCTYPE HTML"),
    html_tag("<HTML"),
    html_tag("<HEAD"),
    html_tag("<SCRIPT"),
    html_tag("<IFRAME"),
    html_tag("<H1"),
    html_tag("<DIV"),
    html_tag("<FONT"),
    html_tag("<TABLE"),
    html_tag("<A"),
    html_tag("<STYLE"),
    html_tag("<TITLE"),
    html_tag("<B"),
    html_tag("<BODY"),
    html_tag("<BR"),
    html_tag("<P"),
    html_tag("<!--"),
    Signature{"<?xml", {}, Leading::whitespace, Letters::exact, Ending::anything, "text/xml"},
    exact("%PDF-", "application/pdf"),
};

// Patterns with zero bytes need the sv suffix, as a plain literal becomes a view that ends before
// its first zero. The masked rows compare only the mark but need four bytes of input. FE FF 00 41
// matches here; without the row its 00 would count as binary data.
constexpr std::array kTextAndPostScriptSignatures = {
    exact("%!PS-Adobe-", "application/postscript"),
    masked("\xFE\xFF\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain"),  // UTF-16BE byte-order mark
    masked("\xFF\xFE\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain"),  // UTF-16LE byte-order mark
    masked("\xEF\xBB\xBF\x00"sv, "\xFF\xFF\xFF\x00"sv, "text/plain"),  // UTF-8 byte-order mark
};

// Without sv the two icon patterns would be empty and match every header. The WebP mask ignores
// bytes 4 to 7, so any value there is accepted.
constexpr std::array kImageSignatures = {
    exact("\x00\x00\x01\x00"sv, "image/x-icon"),  // icon
    exact("\x00\x00\x02\x00"sv, "image/x-icon"),  // cursor
    exact("BM", "image/bmp"),
    exact("GIF87a", "image/gif"),
    exact("GIF89a", "image/gif"),
    masked("RIFF\x00\x00\x00\x00WEBPVP"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/webp"),
    exact("\x89PNG\r\n\x1A\n", "image/png"),
    exact("\xFF\xD8\xFF", "image/jpeg"),
};

// The AIFF and AVI literals are split because A is a hexadecimal digit and would be read as part
// of the \x00 before it; the W of WAVE is not, so that row needs no split. The two RIFF rows
// differ only in bytes 8 to 11.
constexpr std::array kAudioVideoSignatures = {
    masked("FORM\x00\x00\x00\x00"
           "AIFF"sv,
           "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/aiff"),
    exact("ID3", "audio/mpeg"),
    exact("OggS\x00"sv, "application/ogg"),
    exact("MThd\x00\x00\x00\x06"sv, "audio/midi"),
    masked("RIFF\x00\x00\x00\x00"
           "AVI "sv,
           "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "video/avi"),
    masked("RIFF\x00\x00\x00\x00WAVE"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/wave"),
};

constexpr std::array kArchiveSignatures = {
    exact("\x1F\x8B\x08", "application/x-gzip"),
    exact("PK\x03\x04", "application/zip"),
    exact("Rar!\x1A\x07\x00"sv, "application/x-rar-compressed"),
};

// Plain char may be signed. 0x89 would then be negative, would not equal 0x89 in a comparison and
// would pass the b <= 0x08 test for binary data.
std::uint8_t byte_at(std::string_view bytes, std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); }

bool is_whitespace_byte(std::uint8_t b) { return b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20; }

bool is_tag_terminating_byte(std::uint8_t b) { return b == 0x20 || b == 0x3E; }

// The ranges leave out 0x09, 0x0A, 0x0C, 0x0D and 0x1B, which count as text. So does every byte
// from 0x20 up, including those of multi-byte UTF-8 characters.
bool is_binary_data_byte(std::uint8_t b) {
    return b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1A) || (b >= 0x1C && b <= 0x1F);
}

std::uint8_t mask_at(const Signature& signature, std::size_t index) {
    if (!signature.mask.empty()) {
        return byte_at(signature.mask, index);
    }
    const std::uint8_t p = byte_at(signature.pattern, index);
    const bool upper_letter = p >= 'A' && p <= 'Z';
    // 0xDF clears bit 0x20, the one bit in which the two cases of an ASCII letter differ: an input
    // h, 0x68, becomes 0x48, the H of the pattern. The 1 of <H1 keeps 0xFF and must match exactly.
    return signature.letters == Letters::ascii_case_insensitive && upper_letter ? 0xDF : 0xFF;
}

// Masked byte comparison after the ignored leading bytes. A tag-terminating
// byte counts as one more pattern byte. The bytes left after the ignored
// ones are checked against the pattern's length before any is compared, so
// a header that is mostly whitespace is never read past its end.
bool matches(std::string_view input, const Signature& signature) {
    const std::size_t length = signature.pattern.size() + (signature.ending == Ending::anything ? 0 : 1);
    if (input.size() < length) {
        return false;
    }
    std::size_t s = 0;
    if (signature.leading == Leading::whitespace) {
        while (s < input.size() && is_whitespace_byte(byte_at(input, s))) {
            ++s;
        }
    }
    // s is at most the input's size, so the subtraction cannot wrap. Two blanks and <B make four
    // bytes and pass the first test, but only two are left here and the row needs three.
    if (input.size() - s < length) {
        return false;
    }
    for (std::size_t p = 0; p < signature.pattern.size(); ++p) {
        const auto masked_data = static_cast<std::uint8_t>(byte_at(input, s + p) & mask_at(signature, p));
        if (masked_data != byte_at(signature.pattern, p)) {
            return false;
        }
    }
    // This tells <B> from <BR>: after the pattern <B the next byte must be a space or >, and R is
    // neither. The index is in range because `length` counted this byte.
    return signature.ending == Ending::anything ||
           is_tag_terminating_byte(byte_at(input, s + signature.pattern.size()));
}

template <std::size_t N>
std::optional<std::string_view> first_match(std::string_view header, const std::array<Signature, N>& table) {
    for (const Signature& signature : table) {
        if (matches(header, signature)) {
            return signature.mime_type;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> match_audio_or_video(std::string_view header) {
    if (auto type = first_match(header, kAudioVideoSignatures)) {
        return type;
    }
    // The algorithmic checks see only headers that no row of the table has claimed.
    if (matches_mp4_signature(header)) {
        return "video/mp4"sv;
    }
    if (matches_webm_signature(header)) {
        return "video/webm"sv;
    }
    if (matches_mp3_without_id3_signature(header)) {
        return "audio/mpeg"sv;
    }
    return std::nullopt;
}

}  // namespace

std::string_view sniff_unknown_mime_type(std::string_view resource, SniffScriptable scriptable) {
    // Leading whitespace counts towards the limit, so a tag behind 1445 blanks is not seen.
    const std::string_view header = resource.substr(0, std::min(resource.size(), kResourceHeaderLimit));

    if (scriptable == SniffScriptable::yes) {
        if (auto type = first_match(header, kScriptableSignatures)) {
            return *type;
        }
    }
    if (auto type = first_match(header, kTextAndPostScriptSignatures)) {
        return *type;
    }
    if (auto type = first_match(header, kImageSignatures)) {
        return *type;
    }
    if (auto type = match_audio_or_video(header)) {
        return *type;
    }
    if (auto type = first_match(header, kArchiveSignatures)) {
        return *type;
    }
    // any_of is false for an empty header, which therefore counts as text.
    const bool binary = std::any_of(header.begin(), header.end(),
                                    [](char c) { return is_binary_data_byte(static_cast<std::uint8_t>(c)); });
    return binary ? "application/octet-stream"sv : "text/plain"sv;
}

}  // namespace zarn::assets
