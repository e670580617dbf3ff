// Percent-encoding and -decoding with each set, and the parser's answers to
// hostile input: errors as values, nothing lost from what is accepted.

#include <gtest/gtest.h>

#include <string>

#include "shell/url/url.h"

namespace {

using zarn::url::EncodeSet;

struct EncodeCase {
    const char* input;
    EncodeSet set;
    bool space_as_plus;
    const char* expected;
};

TEST(UrlPercentEncoding, EachSetEncodesItsOwnCodePoints) {
    const EncodeCase cases[] = {
        {"a\x01\x7F~é", EncodeSet::C0Control, false, "a%01%7F~%C3%A9"},
        {"a b\"<>`#", EncodeSet::Fragment, false, "a%20b%22%3C%3E%60#"},
        {"a b\"<>`#'", EncodeSet::Query, false, "a%20b%22%3C%3E`%23'"},
        {"'", EncodeSet::SpecialQuery, false, "%27"},
        {"a?b^{c}%", EncodeSet::Path, false, "a%3Fb%5E%7Bc%7D%"},
        {"Say what‽", EncodeSet::Userinfo, false, "Say%20what%E2%80%BD"},
        {"u:p@h/[x]|;=", EncodeSet::Userinfo, false, "u%3Ap%40h%2F%5Bx%5D%7C%3B%3D"},
        {"a&b=c/d+e,f$%", EncodeSet::Component, false, "a%26b%3Dc%2Fd%2Be%2Cf%24%25"},
        {"1+1 ≡ 2!'()~*-._", EncodeSet::ApplicationXWwwFormUrlencoded, true, "1%2B1+%E2%89%A1+2%21%27%28%29%7E*-._"},
        {"a b", EncodeSet::ApplicationXWwwFormUrlencoded, false, "a%20b"},
        // Ill-formed UTF-8 is encoded as U+FFFD.
        {"a\xFF", EncodeSet::Component, false, "a%EF%BF%BD"},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(zarn::url::percent_encode(c.input, c.set, c.space_as_plus), c.expected) << c.input;
    }
}

TEST(UrlPercentEncoding, DecodingLeavesInvalidEscapesAlone) {
    EXPECT_EQ(zarn::url::percent_decode("%25%s%1G"), "%%s%1G");
    EXPECT_EQ(zarn::url::percent_decode("‽%25%2E"), "\xE2\x80\xBD%.");
    EXPECT_EQ(zarn::url::percent_decode("%"), "%");
    EXPECT_EQ(zarn::url::percent_decode("%4"), "%4");
    EXPECT_EQ(zarn::url::percent_decode("%00"), std::string(1, '\0'));
}

TEST(UrlHostileInput, InvalidAddressesAreErrorValues) {
    const std::string inputs[] = {
        std::string("https://exa\0mple.com/", 21),
        "https://example.com:99999999999999999999999/",
        "https://example.com:65536/",
        "https://[::1",
        "https://[::1]x/",
        "https://exa mple.com",
        "https://",
        "https://user@/",
        "https://%ff/",
        "/feed",  // relative, and no base
    };
    for (const std::string& input : inputs) {
        auto url = zarn::url::parse(input);
        ASSERT_FALSE(url) << input << " parsed as " << url->href();
        EXPECT_EQ(url.error().message, "Invalid URL");
    }
}

TEST(UrlHostileInput, RelativeReferencesNeedABaseWithAHierarchicalPath) {
    auto opaque_base = zarn::url::parse("zarn:settings");
    ASSERT_TRUE(opaque_base);
    EXPECT_FALSE(zarn::url::parse("feed", &*opaque_base));
    auto with_fragment = zarn::url::parse("#top", &*opaque_base);
    ASSERT_TRUE(with_fragment);
    EXPECT_EQ(with_fragment->href(), "zarn:settings#top");
}

TEST(UrlHostileInput, OddBytesInAcceptedAddressesAreKeptEncoded) {
    struct Case {
        std::string input;
        const char* href;
    };
    const Case cases[] = {
        {std::string("https://a/\0x", 12), "https://a/%00x"},
        {"\t https://a/\nb\r ", "https://a/b"},
        {"https://a/\xFF\xC3", "https://a/%EF%BF%BD%EF%BF%BD"},
        {"https://a/\xED\xA0\x80", "https://a/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        {"zarn:\x01 x", "zarn:%01 x"},
    };
    for (const Case& c : cases) {
        auto url = zarn::url::parse(c.input);
        ASSERT_TRUE(url) << c.input;
        EXPECT_EQ(url->href(), c.href);
    }
}

TEST(UrlHostileInput, VeryLongInputParsesWhole) {
    const std::string segment(1 << 20, 'a');
    auto url = zarn::url::parse("https://app.zarn.to/" + segment + "?" + segment);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->pathname().size(), segment.size() + 1);
    EXPECT_EQ(url->search().size(), segment.size() + 1);

    const std::string label(1 << 16, 'b');
    url = zarn::url::parse("https://" + label + ".example/");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->hostname().size(), label.size() + 8);

    std::string deep = "https://a";
    for (int i = 0; i < 100000; ++i) deep += "/..";
    url = zarn::url::parse(deep);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->href(), "https://a/");
}

}  // namespace
