// The permission table's remote patterns against the addresses a page can
// report: only the listed origin (scheme, host, port) passes, whatever the
// path, query or fragment.

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shell/url/url.h"
#include "shell/urlpattern/permission_pattern.h"

namespace {

using zarn::urlpattern::compile_permission_pattern;

struct Case {
    const char* pattern;
    const char* address;
    bool admitted;
};

const Case kCases[] = {
    // The hosted app.
    {"https://app.zarn.to/*", "https://app.zarn.to/", true},
    {"https://app.zarn.to/*", "https://app.zarn.to", true},
    {"https://app.zarn.to/*", "https://app.zarn.to/feed/42?sort=new#top", true},
    {"https://app.zarn.to/*", "https://app.zarn.to:443/feed", true},
    {"https://app.zarn.to/*", "https://APP.Zarn.TO/feed", true},
    {"https://app.zarn.to/*", "https://app.zarn.to\\feed", true},
    {"https://app.zarn.to/*", "https://app.zarn.to/a/%2e%2e/b", true},
    {"https://app.zarn.to/*", "https://user:secret@app.zarn.to/", true},
    {"https://app.zarn.to/*", "https://app.zarn.to:8443/", false},
    {"https://app.zarn.to/*", "https://app.zarn.to:80/", false},
    {"https://app.zarn.to/*", "http://app.zarn.to/", false},
    {"https://app.zarn.to/*", "wss://app.zarn.to/", false},
    {"https://app.zarn.to/*", "ftp://app.zarn.to/", false},
    {"https://app.zarn.to/*", "https://app.zarn.to./", false},
    {"https://app.zarn.to/*", "https://\xD0\xB0pp.zarn.to/", false},  // Cyrillic "a"
    {"https://app.zarn.to/*", "https://app.zarn.to.evil.example/", false},
    {"https://app.zarn.to/*", "https://evil.example/?https://app.zarn.to/", false},
    {"https://app.zarn.to/*", "https://evil.example/#https://app.zarn.to/", false},
    {"https://app.zarn.to/*", "https://app.zarn.to@evil.example/", false},
    {"https://app.zarn.to/*", "https://appxzarn.to/", false},
    {"https://app.zarn.to/*", "zarn://localhost/index.html", false},
    {"https://app.zarn.to/*", "not an address", false},
    {"https://app.zarn.to/*", "", false},
    // The preview deployment and the web site.
    {"https://preview.zarn.to/*", "https://preview.zarn.to/pr/17?x=1#y", true},
    {"https://preview.zarn.to/*", "https://preview.zarn.to:443/", true},
    {"https://preview.zarn.to/*", "https://app.zarn.to/", false},
    {"https://preview.zarn.to/*", "https://preview.zarn.to.evil.example/", false},
    {"https://zarn.to/*", "https://zarn.to/about", true},
    {"https://zarn.to/*", "https://ZARN.TO/", true},
    {"https://zarn.to/*", "https://www.zarn.to/", false},
    {"https://zarn.to/*", "https://app.zarn.to/", false},
    {"https://zarn.to/*", "https://evilzarn.to/", false},
    {"https://zarn.to/*", "https://xn--zrn-0na.to/", false},  // "zärn.to"
    {"https://zarn.to/*", "https://z\xC3\xA4rn.to/", false},
    // The development server.
    {"http://localhost:3030/*", "http://localhost:3030/", true},
    {"http://localhost:3030/*", "http://localhost:3030/api/feed?page=2#end", true},
    {"http://localhost:3030/*", "http://LOCALHOST:3030/", true},
    {"http://localhost:3030/*", "http://localhost:3031/", false},
    {"http://localhost:3030/*", "http://localhost/", false},
    {"http://localhost:3030/*", "http://localhost:80/", false},
    {"http://localhost:3030/*", "https://localhost:3030/", false},
    {"http://localhost:3030/*", "http://127.0.0.1:3030/", false},
    {"http://localhost:3030/*", "http://localhost.evil.example:3030/", false},
};

TEST(PermissionPattern, AdmitsExactlyItsOrigin) {
    for (const Case& c : kCases) {
        const auto pattern = compile_permission_pattern(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error().message;
        EXPECT_EQ(pattern->matches(c.address), c.admitted) << c.pattern << " vs " << c.address;
    }
}

// Near-canonical spellings that the direct routes must not tell apart from
// a full parse, and addresses of other kinds for the general patterns below.
const char* const kMoreAddresses[] = {
    "https://app.zarn.to:0443/",
    "https://app.zarn.to:/",
    "HTTPS://app.zarn.to/",
    "https://app.zarn.to./x",
    "https://app..zarn.to/",
    "https://app.zarn.to:65536/",
    "https://app.zarn.to:3030/",
    "https://xn--pp-8cd.zarn.to/",
    "https://1.2.3/",
    "https://app.zarn.0x10/",
    "https:app.zarn.to/",
    "https:/app.zarn.to/",
    "https:///app.zarn.to/",
    " https://app.zarn.to/",
    "https://app.zarn.to/\t",
    "https://app.zarn.to\\x",
    "https://a%70p.zarn.to/",
    "http://localhost:3030",
    "http://localhost:03030/",
    "ws://localhost:3030/",
    "file://app.zarn.to/",
    "https://app.zarn.to?q",
    "https://app.zarn.to#f",
    "https://:443@app.zarn.to/",
    "https://app.zarn.to/feed",
    "https://app.zarn.to/feed/",
    "https://app.zarn.to/Feed?page=2",
    "https://app.zarn.to/feed?page=2#top",
    "https://app.zarn.to/feed?#",
    "https://[::1]:8443/feed",
    "http://192.168.0.1/feed",
    "foo://app.zarn.to",
    "foo://app.zarn.to/feed",
    "foo:/feed",
    "mailto:someone@zarn.to",
    "data:text/plain,feed",
    "file:///feed",
    "https://app.zarn.to/caf\xC3\xA9?\xC3\xA9#\xC3\xA9",
    "foo:",
    "https://app.zarn.to/a\xE2\x80\xA8",
    "https://app.zarn.to/a\nb?c\rd#e\n",
};

TEST(PermissionPattern, MatchesAgreesWithAFullTest) {
    // matches() reads canonical addresses without the URL parser; test()
    // always parses. Near-canonical spellings must not tell them apart.
    for (const char* text : {"https://app.zarn.to/*", "http://localhost:3030/*"}) {
        const auto pattern = compile_permission_pattern(text);
        ASSERT_TRUE(pattern) << text;
        const auto agree = [&pattern, text](const char* address) {
            const auto tested = pattern->test(zarn::urlpattern::Input{std::string(address), std::nullopt});
            ASSERT_TRUE(tested) << address;
            EXPECT_EQ(pattern->matches(address), *tested) << text << " vs " << address;
        };
        for (const Case& c : kCases) {
            agree(c.address);
        }
        for (const char* address : kMoreAddresses) {
            agree(address);
        }
    }
}

TEST(PermissionPattern, ParsedAddressMatchesAgreeWithAFullTest) {
    // matches(url::Url) reads the record's fields and skips "*" components;
    // test() parses the text and matches every component's full text.
    // Permission patterns and general ones
    // (fixed paths, prefixes, groups, other schemes) must give the same
    // answer for every address that parses.
    const char* const patterns[] = {
        "https://app.zarn.to/*",
        "http://localhost:3030/*",
        "https://app.zarn.to/feed",
        "https://app.zarn.to/feed/*",
        "https://*.zarn.to/*",
        "https://app.zarn.to:*/*",
        "https://app.zarn.to/feed?page=*#*",
        "https://app.zarn.to/:section/:id?",
        "https://app.zarn.to/(f.*)",
        "*://*/*",
        "foo://*",
        "foo:/*",
        "mailto:*@zarn.to",
        "*:*",
        "http{s}?://*:*@*:*/*",
        "https://[\\:\\:1]:8443/*",
    };
    std::vector<std::pair<std::string, zarn::urlpattern::UrlPattern>> compiled;
    for (const char* text : patterns) {
        auto pattern = zarn::urlpattern::UrlPattern::compile(text);
        ASSERT_TRUE(pattern) << text << ": " << pattern.error().message;
        compiled.emplace_back(text, std::move(pattern).value());
        auto permission = compile_permission_pattern(text);
        if (permission) {
            compiled.emplace_back(std::string(text) + " (permission)", std::move(permission).value());
        }
    }
    auto ignoring_case = zarn::urlpattern::UrlPattern::compile("https://app.zarn.to/feed?page=*", std::nullopt,
                                                               zarn::urlpattern::Options{.ignore_case = true});
    ASSERT_TRUE(ignoring_case);
    compiled.emplace_back("ignoring case", std::move(ignoring_case).value());

    std::vector<const char*> addresses;
    for (const Case& c : kCases) {
        addresses.push_back(c.address);
    }
    addresses.insert(addresses.end(), std::begin(kMoreAddresses), std::end(kMoreAddresses));
    for (const char* address : addresses) {
        const auto parsed = zarn::url::parse(address);
        if (!parsed) {
            continue;
        }
        for (const auto& [text, pattern] : compiled) {
            const auto tested = pattern.test(zarn::urlpattern::Input{std::string(address), std::nullopt});
            ASSERT_TRUE(tested) << text << " vs " << address;
            EXPECT_EQ(pattern.matches(*parsed), *tested) << text << " vs " << address;
        }
    }
}

TEST(PermissionPattern, UnsaidPathQueryAndFragmentAreWildcards) {
    for (const char* text : {"https://app.zarn.to", "https://app.zarn.to/"}) {
        const auto pattern = compile_permission_pattern(text);
        ASSERT_TRUE(pattern) << text;
        EXPECT_EQ(pattern->pathname(), "*") << text;
        EXPECT_EQ(pattern->search(), "*") << text;
        EXPECT_EQ(pattern->hash(), "*") << text;
        EXPECT_EQ(pattern->port(), "") << text;
        EXPECT_TRUE(pattern->matches("https://app.zarn.to/deep/path?q=1#f")) << text;
    }
}

TEST(PermissionPattern, AnExplicitPathStaysExact) {
    const auto pattern = compile_permission_pattern("https://app.zarn.to/feed");
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->matches("https://app.zarn.to/feed?page=2#top"));
    EXPECT_FALSE(pattern->matches("https://app.zarn.to/feed/42"));
    EXPECT_FALSE(pattern->matches("https://app.zarn.to/"));
}

TEST(PermissionPattern, MalformedEntriesAreErrors) {
    for (const char* text : {"/feed/*", "app.zarn.to/*", "https://app.zarn.to/(", "https://app.zarn.to/:a/:a",
                             "https://app.zarn.to/([a-)"}) {
        const auto pattern = compile_permission_pattern(text);
        EXPECT_FALSE(pattern) << text;
        if (!pattern) {
            EXPECT_FALSE(pattern.error().message.empty()) << text;
        }
    }
}

}  // namespace
