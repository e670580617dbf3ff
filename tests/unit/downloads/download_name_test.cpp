// The name a download is saved under: whatever a server or page suggests,
// one plain, visible, bounded file name comes out, and its numbered
// alternatives keep the extension.

#include <gtest/gtest.h>

#include <string>

#include "shell/app/downloads/safe_download_name.h"
#include "shell/core/download_file.h"

namespace zarn::app {
namespace {

// One row of the sanitising table; `what` is printed when the row fails, because the names
// themselves may hold unprintable bytes.
struct NameCase {
    const char* what;
    // A std::string and not a char pointer, because the NUL row passes an explicit length of 7.
    // Built from the bare literal, the name would end after its first byte and the row would only
    // test "a".
    std::string suggested;
    std::string expected;
};

// Longer than the 200-byte bound on its own. With ".csv" the stem is cut to 196 bytes, since 196 +
// 4 = 200; without an extension all 200 bytes are stem.
const std::string kLongStem(300, 'a');
// 300 bytes in 150 characters, built in a loop because the string fill constructor repeats a
// single char. A cut at 196 bytes leaves 98 whole characters, so the expected value in the table
// splits none.
const std::string kLongUnicode = [] {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "\xC3\xA9";  // é, two bytes each
    return text;
}();

TEST(DownloadName, SuggestedNamesBecomeSafeNames) {
    const NameCase cases[] = {
        {"a plain name", "articles.csv", "articles.csv"},
        {"folder parts going up", "../../etc/passwd", "passwd"},
        {"an absolute path", "/home/user/.ssh/authorized_keys", "authorized_keys"},
        {"backslash folder parts", "..\\..\\Windows\\win.ini", "win.ini"},
        {"a leading dot", ".bashrc", "bashrc"},
        {"several leading dots and blanks", " . ..profile", "profile"},
        {"trailing dots and blanks", "report.pdf. . ", "report.pdf"},
        {"only dots", "..", "download"},
        {"a path ending in a slash", "exports/", "download"},
        {"an empty name", "", "download"},
        {"only blanks", "   ", "download"},
        {"a newline and a tab", "a\nb\tc.csv", "a_b_c.csv"},
        {"a NUL byte", std::string("a\0b.csv", 7), "a_b.csv"},
        {"escape and DEL", "x\x1b[31m\x7f.txt", "x_[31m_.txt"},
        {"a C1 control character",
         "a\xC2\x85"
         "b.txt",
         "a_b.txt"},
        {"bytes that are no UTF-8", "caf\xE9.txt", "caf_.txt"},
        {"a truncated sequence is one character",
         "a\xE2\x82"
         "b",
         "a_b"},
        {"an overlong encoding of a slash",
         "a\xC0\xAF"
         "b",
         "a__b"},
        {"unicode letters", "Überblick – März.csv", "Überblick – März.csv"},
        {"an emoji", "news \xF0\x9F\x93\xB0.html", "news \xF0\x9F\x93\xB0.html"},
        {"a right-to-left override hiding the real extension",
         "invoice\xE2\x80\xAE"
         "fdp.exe",
         "invoice_fdp.exe"},
        {"isolates and marks", "\xE2\x81\xA6x\xE2\x81\xA9\xE2\x80\x8F.txt", "_x__.txt"},
        {"right-to-left text", "\xD7\x97\xD7\x93\xD7\xA9\xD7\x95\xD7\xAA.txt",
         "\xD7\x97\xD7\x93\xD7\xA9\xD7\x95\xD7\xAA.txt"},
        {"a long name keeps its extension", kLongStem + ".csv", std::string(196, 'a') + ".csv"},
        {"a long name without extension", kLongStem, std::string(200, 'a')},
        {"a long extension is part of the name", "a." + kLongStem, "a." + std::string(198, 'a')},
        {"a long unicode name is cut between characters", kLongUnicode + ".txt", kLongUnicode.substr(0, 196) + ".txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(safe_download_name(c.suggested), c.expected) << c.what;
}

TEST(DownloadName, SafeNamesAreBoundedAndStable) {
    // The stray \xE9 becomes a one-byte underscore, which shifts the two-byte characters to odd
    // offsets. The 196 bytes left for the stem then hold 1 + 97 * 2 = 195, so the name ends up at
    // 199 bytes and not exactly at the bound.
    const std::string suggestions[] = {kLongStem + ".csv", kLongUnicode, "\xE9" + kLongUnicode + ".txt",
                                       "../" + kLongStem, std::string(500, '.') + "x"};
    for (const auto& suggested : suggestions) {
        const std::string name = safe_download_name(suggested);
        EXPECT_LE(name.size(), kMaxDownloadNameBytes) << suggested;
        // front() needs a non-empty string, so this check also relies on every suggestion yielding
        // a name; 500 dots and an "x" leave "x".
        EXPECT_NE(name.front(), '.') << suggested;
        EXPECT_EQ(name.find('/'), std::string::npos) << suggested;
        // Already safe: nothing changes the second time.
        EXPECT_EQ(safe_download_name(name), name) << suggested;
    }
}

// Number 0 means the name as it is. Otherwise the number goes before the last dot, so
// "archive.tar.gz" splits into "archive.tar" and ".gz", and a name without a dot gets it at the
// end.
TEST(DownloadName, NumberedNamesGoBeforeTheExtension) {
    struct NumberedCase {
        const char* name;
        unsigned number;
        const char* expected;
    };
    const NumberedCase cases[] = {
        {"articles.csv", 0, "articles.csv"},         {"articles.csv", 1, "articles (1).csv"},
        {"articles.csv", 12, "articles (12).csv"},   {"README", 1, "README (1)"},
        {"archive.tar.gz", 1, "archive.tar (1).gz"}, {"März.csv", 2, "März (2).csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(numbered_download_name(c.name, c.number), c.expected) << c.name;
}

}  // namespace
}  // namespace zarn::app
