// How ill-formed UTF-8 is repaired: each maximal ill-formed subsequence
// becomes one U+FFFD, and stepping through text with the decoder sees the
// same code points as the repaired text.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "shell/url/url.h"
#include "shell/url/utf8.h"

namespace {

std::string replacements(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\xEF\xBF\xBD";
    return text;
}

struct RepairCase {
    const char* what;
    std::string input;
    std::string repaired;
};

const RepairCase kRepairCases[] = {
    // Truncated sequences: the bytes read so far are one replacement.
    {"three-byte sequence cut short at the end", "\xE2\x82", replacements(1)},
    {"four-byte sequence cut short at the end", "\xF0\x9F\x98", replacements(1)},
    {"two-byte lead alone at the end", "a\xC3", "a" + replacements(1)},
    {"three-byte sequence cut short by ASCII", "\xE2\x82z", replacements(1) + "z"},
    {"three-byte sequence cut short by a new sequence", "\xE2\x82\xE2\x82\xAC", replacements(1) + "\xE2\x82\xAC"},
    {"four-byte sequence cut short by a new lead", "\xF0\x9F\xC3\xA9", replacements(1) + "\xC3\xA9"},
    // Bytes that cannot start a sequence are one replacement each.
    {"lone continuation byte", "a\x80z", "a" + replacements(1) + "z"},
    {"run of continuation bytes", "\x80\xBF\xA0", replacements(3)},
    {"byte that never appears in UTF-8", "\xFF\xFE", replacements(2)},
    {"lead past U+10FFFF", "\xF5\x80\x80\x80", replacements(4)},
    // The second byte shows an overlong form, so nothing before it is a
    // prefix of a well-formed sequence.
    {"overlong two-byte solidus", "\xC0\xAF", replacements(2)},
    {"overlong two-byte with C1", "\xC1\xBF", replacements(2)},
    {"overlong three-byte", "\xE0\x80\xAF", replacements(3)},
    {"overlong four-byte", "\xF0\x80\x80\xAF", replacements(4)},
    {"overlong four-byte cut short", "\xF0\x80\x80", replacements(3)},
    // Surrogates encoded in UTF-8, and values past U+10FFFF.
    {"high surrogate", "\xED\xA0\x80", replacements(3)},
    {"low surrogate", "\xED\xBF\xBF", replacements(3)},
    {"surrogate pair encoded separately", "\xED\xA0\xBD\xED\xB8\x80", replacements(6)},
    {"U+110000", "\xF4\x90\x80\x80", replacements(4)},
    // Well-formed text, including the edges of each range, is kept.
    {"ASCII", "https://a.test/", "https://a.test/"},
    {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"U+0080 and U+07FF", "\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
    {"U+0800 and U+D7FF", "\xE0\xA0\x80\xED\x9F\xBF", "\xE0\xA0\x80\xED\x9F\xBF"},
    {"U+E000 and U+FFFD", "\xEE\x80\x80\xEF\xBF\xBD", "\xEE\x80\x80\xEF\xBF\xBD"},
    {"U+10000 and U+10FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
};

TEST(Utf8Repair, EachMaximalIllFormedSubsequenceBecomesOneReplacement) {
    for (const RepairCase& c : kRepairCases) {
        EXPECT_EQ(zarn::url::replace_invalid_utf8(c.input), c.repaired) << c.what;
        EXPECT_EQ(zarn::url::is_valid_utf8(c.input), c.input == c.repaired) << c.what;
    }
}

TEST(Utf8Repair, DecodingStepByStepReadsTheRepairedText) {
    for (const RepairCase& c : kRepairCases) {
        std::string reencoded;
        std::size_t pos = 0;
        while (pos < c.input.size()) {
            zarn::url::append_code_point(reencoded, zarn::url::decode_code_point(c.input, pos));
        }
        EXPECT_EQ(pos, c.input.size()) << c.what;
        EXPECT_EQ(reencoded, c.repaired) << c.what;
    }
}

TEST(Utf8Repair, TheParserRepairsAddressesTheSameWay) {
    for (const RepairCase& c : kRepairCases) {
        const auto raw = zarn::url::parse("https://a.test/" + c.input);
        const auto repaired = zarn::url::parse("https://a.test/" + c.repaired);
        ASSERT_TRUE(raw && repaired) << c.what;
        EXPECT_EQ(raw->href(), repaired->href()) << c.what;
    }
}

}  // namespace
