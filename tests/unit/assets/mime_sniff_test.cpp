// The rules for identifying an unknown MIME type: a few cases for every
// signature class, the text-or-binary test, and the header limit.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "shell/assets/mime_sniff.h"

namespace zarn::assets {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Feeds byte strings to sniff_unknown_mime_type and compares the type it names. The table runs
// with scriptable types allowed and pairs matching signatures with near misses, which fall through
// to the text-or-binary test and come out as text/plain or application/octet-stream. A separate
// test at the end turns the flag off and shows which signatures depend on it.
struct SniffCase {
    std::string_view name;
    // Owned, because mp3_frames and repeated build their bytes at run time. A row whose NUL bytes
    // matter needs the "s" suffix: without it "abc\x00" would arrive as three letters and sniff as
    // plain text.
    std::string bytes;
    std::string_view expected;

    // Prints the name alone, since the bytes may be binary or over a thousand characters long.
    friend void PrintTo(const SniffCase& c, std::ostream* out) { *out << c.name; }
};

// Two MPEG audio Layer III frame headers (sync, layer III, bit-rate index 9,
// 44.1 kHz, no padding), the second where the first frame's size says.
std::string mp3_frames() {
    // 265 is the offset 261 of the second header plus its four bytes, so the data ends right
    // behind that header. The row with one header alone shows that the second one is needed for a
    // match.
    std::string bytes(265, '\0');
    // The "s" suffix keeps the NUL that ends the header. Without it three bytes would replace
    // four, and everything behind them would move down by one.
    bytes.replace(0, 4, "\xFF\xFB\x90\x00"s);
    bytes.replace(261, 4, "\xFF\xFB\x90\x00"s);
    return bytes;
}

// Places the tail at index count, which is how the rows probe the header limit: after 1444 letters
// the binary byte is the 1445th and still counts, after 1445 letters it is the 1446th and is no
// longer looked at.
std::string repeated(std::size_t count, char c, std::string_view tail) {
    return std::string(count, c) + std::string(tail);
}

// Holds no state; it ties the row type to the test, which always passes SniffScriptable::yes.
class SniffScriptableTypes : public ::testing::TestWithParam<SniffCase> {};

TEST_P(SniffScriptableTypes, ComputesTheType) {
    const SniffCase& c = GetParam();
    EXPECT_EQ(sniff_unknown_mime_type(c.bytes, SniffScriptable::yes), c.expected) << c.name;
}

// Near misses show where a rule ends: "<br/>" has a slash where a space or '>' must follow the
// name, and a three-byte FE FF 00 is too short for a byte-order mark, so its NUL makes it binary.
// In the MP4 rows the first four bytes give the box size: 0x18 is 24, exactly the data with its
// two compatible brands, while 0x17 is no multiple of four and 0x1000 exceeds the 12 bytes
// present. Literals are split where a letter such as the "f" of "ftyp" would be read as part of
// the hex escape before it.
INSTANTIATE_TEST_SUITE_P(
    UnknownTypeRules, SniffScriptableTypes,
    ::testing::Values(
        // HTML: tag names in either case, after whitespace, ended by space or '>'.
        SniffCase{"doctype", "<!DOCTYPE html>\n<html>", "text/html"},
        SniffCase{"doctype lower case after whitespace", " \t\r\n\x0C<!doctype html>", "text/html"},
        SniffCase{"html tag with attribute", "<html lang=\"en\">", "text/html"},
        SniffCase{"head", "<HeAd>", "text/html"}, SniffCase{"script", "<script src=x>", "text/html"},
        SniffCase{"iframe", "<iframe>", "text/html"}, SniffCase{"h1", "<h1>Title", "text/html"},
        SniffCase{"div", "<div>", "text/html"}, SniffCase{"font", "<FONT color=red>", "text/html"},
        SniffCase{"table", "<table>", "text/html"}, SniffCase{"anchor", "<a href=x>", "text/html"},
        SniffCase{"style", "<style>", "text/html"}, SniffCase{"title", "<title>", "text/html"},
        SniffCase{"bold", "<b>", "text/html"}, SniffCase{"body", "<body>", "text/html"},
        SniffCase{"break", "<br>", "text/html"}, SniffCase{"paragraph", "<p>", "text/html"},
        SniffCase{"comment", "<!-- note -->", "text/html"}, SniffCase{"tag not terminated", "<htmlx>", "text/plain"},
        SniffCase{"slash is no tag-terminating byte", "<br/>", "text/plain"},
        SniffCase{"signature at the very end", "<!DOCTYPE HTML", "text/plain"},
        SniffCase{"whitespace then a lone bracket", "      <", "text/plain"},
        SniffCase{"vertical tab is no whitespace byte", "\x0B<html>", "application/octet-stream"},
        // XML is case-sensitive; PDF allows no leading whitespace.
        SniffCase{"xml", "\n<?xml version=\"1.0\"?>", "text/xml"},
        SniffCase{"xml upper case", "<?XML version=\"1.0\"?>", "text/plain"},
        SniffCase{"pdf", "%PDF-1.7\n", "application/pdf"}, SniffCase{"pdf after a space", " %PDF-1.7", "text/plain"},
        // PostScript and byte-order marks.
        SniffCase{"postscript", "%!PS-Adobe-3.0\n", "application/postscript"},
        SniffCase{"utf-16be bom before binary", "\xFE\xFF\x00\x41"s, "text/plain"},
        SniffCase{"utf-16le bom before binary", "\xFF\xFE\x41\x00"s, "text/plain"},
        SniffCase{"utf-8 bom before binary", "\xEF\xBB\xBF\x01"s, "text/plain"},
        SniffCase{"bom hides html", "\xEF\xBB\xBF<html>", "text/plain"},
        SniffCase{"bom needs four bytes", "\xFE\xFF\x00"s, "application/octet-stream"},
        // Images.
        SniffCase{"icon", "\x00\x00\x01\x00\x01\x00"s, "image/x-icon"},
        SniffCase{"cursor", "\x00\x00\x02\x00\x01\x00"s, "image/x-icon"}, SniffCase{"bmp", "BM\x36\x00"s, "image/bmp"},
        SniffCase{"gif87a", "GIF87a\x01\x00", "image/gif"}, SniffCase{"gif89a", "GIF89a\x01\x00", "image/gif"},
        SniffCase{"webp", "RIFF\x24\x10\x00\x00WEBPVP8 "s, "image/webp"},
        SniffCase{"png", "\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR"s, "image/png"},
        SniffCase{"jpeg", "\xFF\xD8\xFF\xE0\x00\x10JFIF"s, "image/jpeg"},
        SniffCase{"gif signature is case-sensitive", "gif89a", "text/plain"},
        // Audio and video.
        SniffCase{"aiff",
                  "FORM\x00\x00\x10\x00"
                  "AIFFCOMM"s,
                  "audio/aiff"},
        SniffCase{"mp3 with id3", "ID3\x04\x00"s, "audio/mpeg"}, SniffCase{"ogg", "OggS\x00\x02"s, "application/ogg"},
        SniffCase{"midi", "MThd\x00\x00\x00\x06\x00\x01"s, "audio/midi"},
        SniffCase{"avi",
                  "RIFF\x10\x00\x00\x00"
                  "AVI LIST"s,
                  "video/avi"},
        SniffCase{"wave", "RIFF\x10\x00\x00\x00WAVEfmt "s, "audio/wave"},
        SniffCase{"mp4 major brand",
                  "\x00\x00\x00\x0C"
                  "ftypmp42"s,
                  "video/mp4"},
        SniffCase{"mp4 compatible brand",
                  "\x00\x00\x00\x18"
                  "ftyp"
                  "isom"
                  "\x00\x00\x02\x00"
                  "iso2"
                  "mp41"s,
                  "video/mp4"},
        SniffCase{"mp4 box size not a multiple of four",
                  "\x00\x00\x00\x17"
                  "ftyp"
                  "isom"
                  "\x00\x00\x02\x00"
                  "iso2"
                  "mp41"s,
                  "application/octet-stream"},
        SniffCase{"mp4 box larger than the data",
                  "\x00\x00\x10\x00"
                  "ftypmp42"s,
                  "application/octet-stream"},
        SniffCase{"webm", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm\x42\x87\x81\x02"s, "video/webm"},
        SniffCase{"matroska is not webm", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x88matroska\x42\x87"s,
                  "application/octet-stream"},
        SniffCase{"mp3 without id3", mp3_frames(), "audio/mpeg"},
        SniffCase{"one mp3 header alone", "\xFF\xFB\x90\x00"s, "application/octet-stream"},
        // Archives.
        SniffCase{"gzip", "\x1F\x8B\x08\x00"s, "application/x-gzip"},
        SniffCase{"zip", "PK\x03\x04\x14\x00"s, "application/zip"},
        SniffCase{"rar", "Rar!\x1A\x07\x00\xCF"s, "application/x-rar-compressed"},
        // No signature: text unless a binary data byte appears in the header.
        SniffCase{"empty", "", "text/plain"}, SniffCase{"style sheet", "body { color: red; }\n", "text/plain"},
        SniffCase{"script", "// comment\nconst x = 1;\n", "text/plain"},
        SniffCase{"escape and form feed are text", "\x1B[0m\x0C\t\r\n", "text/plain"},
        SniffCase{"nul byte", "abc\x00"s, "application/octet-stream"},
        SniffCase{"unit separator", "abc\x1F", "application/octet-stream"},
        SniffCase{"binary byte inside the header", repeated(1444, 'a', "\x01"), "application/octet-stream"},
        SniffCase{"binary byte past the header", repeated(1445, 'a', "\x01"), "text/plain"},
        SniffCase{"signature past the header", repeated(1445, ' ', "<html>"), "text/plain"}));

TEST(SniffUnknownMimeType, WithoutTheScriptableFlagMarkupAndPdfAreText) {
    // With the flag off these signatures are not reported, and the bytes go on to the
    // text-or-binary test. None of the four holds a binary data byte, so each comes out as text.
    for (const std::string_view bytes : {"<!DOCTYPE html>"sv, "<script>"sv, "<?xml version"sv, "%PDF-1.4"sv}) {
        EXPECT_EQ(sniff_unknown_mime_type(bytes, SniffScriptable::no), "text/plain") << bytes;
    }
    // Shares its leading percent sign with the PDF case above but does not depend on the flag; the
    // same goes for the image signature below.
    EXPECT_EQ(sniff_unknown_mime_type("%!PS-Adobe-2.0", SniffScriptable::no), "application/postscript");
    EXPECT_EQ(sniff_unknown_mime_type("GIF89a", SniffScriptable::no), "image/gif");
}

}  // namespace
}  // namespace zarn::assets
