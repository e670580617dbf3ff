// The parser run with a state override on an existing URL, the way URL
// setters and URL pattern canonicalisation use it.

#include <gtest/gtest.h>

#include <string>

#include "shell/url/url.h"

namespace {

using zarn::url::ParserState;
using zarn::url::Url;

Url dummy_url() {
    auto url = zarn::url::parse("https://dummy.invalid/");
    EXPECT_TRUE(url);
    return std::move(url).value();
}

struct OverrideCase {
    ParserState state;
    const char* input;
    bool ok;
    const char* href;  // the URL afterwards, changed or not
};

// Prepares the URL as the matching setter does before it runs the parser.
void prepare_for(ParserState state, Url& url) {
    if (state == ParserState::PathStart) url.path.clear();
    if (state == ParserState::Query) url.query.emplace();
    if (state == ParserState::Fragment) url.fragment.emplace();
}

TEST(UrlStateOverride, UpdatesOneComponentOfAnExistingUrl) {
    const OverrideCase cases[] = {
        {ParserState::Hostname, "Example.COM", true, "https://example.com/"},
        {ParserState::Hostname, "xn--fa-hia.example", true, "https://xn--fa-hia.example/"},
        {ParserState::Hostname, "example.com:8080", false, "https://dummy.invalid/"},
        {ParserState::Hostname, "exa mple.com", false, "https://dummy.invalid/"},
        {ParserState::Hostname, "example.com/ignored?x", true, "https://example.com/"},
        {ParserState::Host, "example.com:8080", true, "https://example.com:8080/"},
        {ParserState::Port, "8080", true, "https://dummy.invalid:8080/"},
        {ParserState::Port, "443", true, "https://dummy.invalid/"},
        {ParserState::Port, "8080abc", true, "https://dummy.invalid:8080/"},
        {ParserState::Port, "65536", false, "https://dummy.invalid/"},
        {ParserState::Port, "abc", false, "https://dummy.invalid/"},
        {ParserState::PathStart, "/a/../b c", true, "https://dummy.invalid/b%20c"},
        {ParserState::PathStart, "feed?x#y", true, "https://dummy.invalid/feed%3Fx%23y"},
        {ParserState::PathStart, "", true, "https://dummy.invalid/"},
        {ParserState::Query, "q=a b#c'", true, "https://dummy.invalid/?q=a%20b%23c%27"},
        {ParserState::Fragment, "top of <page>", true, "https://dummy.invalid/#top%20of%20%3Cpage%3E"},
        {ParserState::SchemeStart, "http:", true, "http://dummy.invalid/"},
        {ParserState::SchemeStart, "zarn:", true, "https://dummy.invalid/"},
        {ParserState::SchemeStart, "1http:", false, "https://dummy.invalid/"},
    };
    for (const OverrideCase& c : cases) {
        Url url = dummy_url();
        prepare_for(c.state, url);
        auto result = zarn::url::parse_into(c.input, url, c.state);
        EXPECT_EQ(result.ok(), c.ok) << c.input;
        EXPECT_EQ(url.href(), c.href) << c.input;
    }
}

TEST(UrlStateOverride, SchemeChangeDropsThePortThatBecomesTheDefault) {
    auto url = zarn::url::parse("http://dummy.invalid:443/");
    ASSERT_TRUE(url);
    ASSERT_TRUE(zarn::url::parse_into("https:", *url, ParserState::SchemeStart));
    EXPECT_EQ(url->href(), "https://dummy.invalid/");
    EXPECT_FALSE(url->port);
}

TEST(UrlStateOverride, HostOfAFileUrlGoesThroughTheFileHostRules) {
    auto url = zarn::url::parse("file:///tmp/feed.xml");
    ASSERT_TRUE(url);
    ASSERT_TRUE(zarn::url::parse_into("localhost", *url, ParserState::Host));
    EXPECT_EQ(url->href(), "file:///tmp/feed.xml");
    ASSERT_TRUE(zarn::url::parse_into("server", *url, ParserState::Host));
    EXPECT_EQ(url->href(), "file://server/tmp/feed.xml");
}

TEST(UrlStateOverride, NonSpecialPathWithoutHostGetsOneEmptySegment) {
    auto url = zarn::url::parse("zarn:/settings");
    ASSERT_TRUE(url);
    url->path.clear();
    ASSERT_TRUE(zarn::url::parse_into("", *url, ParserState::PathStart));
    EXPECT_EQ(url->pathname(), "/");
}

}  // namespace
