// Origins and hosts as the shell relies on them, beyond what the shared
// conformance data checks.

#include <gtest/gtest.h>

#include <string>

#include "shell/url/url.h"

namespace {

using zarn::url::parse;
using zarn::url::parse_host;

struct OriginCase {
    const char* input;
    const char* origin;
};

TEST(UrlOrigin, TupleOriginsForNetworkSchemesAndNullOtherwise) {
    const OriginCase cases[] = {
        {"https://app.zarn.to/feed/42?sort=new#top", "https://app.zarn.to"},
        {"https://app.zarn.to:443/", "https://app.zarn.to"},
        {"https://app.zarn.to:8443/", "https://app.zarn.to:8443"},
        {"HTTP://LOCALHOST:3030/x", "http://localhost:3030"},
        {"http://[::1]:80/", "http://[::1]"},
        {"wss://relay.zarn.to/socket", "wss://relay.zarn.to"},
        {"ftp://files.example/", "ftp://files.example"},
        // Non-special schemes (our own included) have opaque origins.
        {"zarn://localhost/", "null"},
        {"zarn://app/settings", "null"},
        {"file:///home/user/feed.xml", "null"},
        {"data:text/plain,hi", "null"},
        {"about:blank", "null"},
        // A blob URL takes the origin of the http(s) URL in its path.
        {"blob:https://app.zarn.to/0b1c", "https://app.zarn.to"},
        {"blob:zarn://app/0b1c", "null"},
        {"blob:not a url", "null"},
    };
    for (const OriginCase& c : cases) {
        auto url = parse(c.input);
        ASSERT_TRUE(url) << c.input;
        EXPECT_EQ(url->origin(), c.origin) << c.input;
    }
}

TEST(UrlOrigin, DefaultPortIsDroppedAndOthersKept) {
    auto url = parse("https://app.zarn.to:443/");
    ASSERT_TRUE(url);
    EXPECT_FALSE(url->port);
    EXPECT_EQ(url->host_and_port(), "app.zarn.to");

    url = parse("http://localhost:3030/");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->port, 3030);
    EXPECT_EQ(url->host_and_port(), "localhost:3030");
    EXPECT_EQ(url->port_string(), "3030");
}

TEST(UrlOrigin, ExcludingTheFragmentFromTheSerialization) {
    auto url = parse("https://app.zarn.to/feed/42?sort=new#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->href(), "https://app.zarn.to/feed/42?sort=new#top");
    EXPECT_EQ(url->href(true), "https://app.zarn.to/feed/42?sort=new");
}

struct HostCase {
    const char* input;
    bool is_opaque;
    const char* host;  // nullptr: the host is invalid
};

TEST(UrlHost, ParsesDomainsAddressesAndOpaqueHosts) {
    const HostCase cases[] = {
        {"EXAMPLE.COM", false, "example.com"},
        {"EXAMPLE.COM", true, "EXAMPLE.COM"},
        {"example%2Ecom", false, "example.com"},
        {"faß.example", false, "xn--fa-hia.example"},
        {"faß.example", true, "fa%C3%9F.example"},
        {"☕.example", false, "xn--53h.example"},
        {"0x7f.1", false, "127.0.0.1"},
        {"0xffffffff", false, "255.255.255.255"},
        {"0", true, "0"},
        {"[0:0::1]", false, "[::1]"},
        {"[0:0::1]", true, "[::1]"},
        {"[2001:db8:0:0:1:0:0:1]", false, "[2001:db8::1:0:0:1]"},
        {"[::ffff:192.168.0.1]", false, "[::ffff:c0a8:1]"},
        {"09", false, nullptr},
        {"example.255", false, nullptr},
        {"0x100000000", false, nullptr},
        {"[0:0::1%5D", false, nullptr},
        {"[1:2:3:4:5:6:7:8:9]", false, nullptr},
        {"example^example", false, nullptr},
        {"exa mple", true, nullptr},
        {"", false, nullptr},
    };
    for (const HostCase& c : cases) {
        auto host = parse_host(c.input, c.is_opaque);
        if (c.host == nullptr) {
            EXPECT_FALSE(host) << c.input << " parsed as " << (host ? *host : "");
        } else {
            ASSERT_TRUE(host) << c.input;
            EXPECT_EQ(*host, c.host) << c.input;
        }
    }
}

TEST(UrlHost, SpecialSchemesAndTheirDefaultPorts) {
    EXPECT_TRUE(zarn::url::is_special_scheme("https"));
    EXPECT_TRUE(zarn::url::is_special_scheme("file"));
    EXPECT_FALSE(zarn::url::is_special_scheme("zarn"));
    EXPECT_FALSE(zarn::url::is_special_scheme("HTTPS"));  // schemes are stored lower case
    EXPECT_EQ(zarn::url::default_port("https"), 443);
    EXPECT_EQ(zarn::url::default_port("ws"), 80);
    EXPECT_FALSE(zarn::url::default_port("file"));
    EXPECT_FALSE(zarn::url::default_port("zarn"));
}

}  // namespace
