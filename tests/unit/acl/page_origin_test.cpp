// Which page addresses count as the shell's own local pages.

#include <gtest/gtest.h>

#include "shell/acl/page_origin.h"

namespace zarn::acl {
namespace {

struct Case {
    std::string_view address;
    bool local;
};

// Checks only the local or not local decision. The trace names the address, and a failed row does
// not stop the rows after it.
void expect_origins(const LocalPageBase& base, const std::vector<Case>& cases) {
    for (const Case& test : cases) {
        SCOPED_TRACE(test.address);
        const PageOrigin origin = page_origin_for(test.address, base);
        EXPECT_EQ(std::holds_alternative<LocalPage>(origin), test.local);
    }
}

TEST(PageOrigin, LocalPagesOfTheShellsOwnScheme) {
    Result<LocalPageBase> base = LocalPageBase::create("zarn://localhost/", "zarn://localhost/", {"zarn"});
    ASSERT_TRUE(base.ok()) << base.error().message;
    expect_origins(*base, {
                              {"zarn://localhost/index.html", true},
                              {"zarn://localhost/", true},
                              {"zarn://localhost/assets/logo.svg?v=2#x", true},
                              {"ZARN://localhost/index.html", true},
                              {"zarn://elsewhere/index.html", true},  // the scheme alone makes it local
                              {"https://app.zarn.to/", false},
                              {"http://localhost/index.html", false},
                              {"file:///index.html", false},
                              {"about:blank", false},
                              {"", false},
                          });
}

TEST(PageOrigin, PagesUnderTheApplicationBase) {
    Result<LocalPageBase> base =
        LocalPageBase::create("zarn://localhost/", "https://bundle.zarn.test/app/index.html", {});
    ASSERT_TRUE(base.ok()) << base.error().message;
    // The application base ends in a file name, yet everything under its directory "/app/" is
    // local. The match respects the segment's end, so "/application/" stays outside, and a
    // different scheme or port also rules a page out. With no served schemes, a "zarn" address has
    // to match the local-page base's host, which "other" does not.
    expect_origins(*base, {
                              {"https://bundle.zarn.test/app/index.html", true},
                              {"https://bundle.zarn.test/app/deep/page.html?q#f", true},
                              {"https://bundle.zarn.test/app/", true},
                              {"https://bundle.zarn.test/application/", false},
                              {"https://bundle.zarn.test/other/app/", false},
                              {"https://bundle.zarn.test:8443/app/index.html", false},
                              {"http://bundle.zarn.test/app/index.html", false},
                              {"zarn://localhost/x", true},  // same scheme and host as the local-page base
                              {"zarn://other/x", false},     // no served schemes given
                          });
}

TEST(PageOrigin, RemotePagesKeepTheirParsedAddress) {
    Result<LocalPageBase> base = LocalPageBase::create("zarn://localhost/", "zarn://localhost/", {"zarn"});
    ASSERT_TRUE(base.ok());
    const PageOrigin parsed = page_origin_for("HTTPS://App.Zarn.To:443/feed?x#y", *base);
    const auto* page = std::get_if<RemotePage>(&parsed);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->url.has_value());
    // The stored address is the normalised one: scheme and host are lowercased and port 443 is
    // dropped as the default for https, while path, query and fragment stay.
    EXPECT_EQ(page->href, "https://app.zarn.to/feed?x#y");

    // An address that does not parse still counts as remote, never as local. It has no parsed URL,
    // and its text is kept exactly as given.
    const PageOrigin broken = page_origin_for("https://[bad", *base);
    const auto* unparsed = std::get_if<RemotePage>(&broken);
    ASSERT_NE(unparsed, nullptr);
    EXPECT_FALSE(unparsed->url.has_value());
    EXPECT_EQ(unparsed->href, "https://[bad");
}

// Each line breaks a different argument, the local-page base first and the application base
// second, so both must be checked. The failure comes back as a Result that is not ok, which
// callers have to test before using the base.
TEST(PageOrigin, BaseAddressesMustParse) {
    EXPECT_FALSE(LocalPageBase::create("no scheme", "zarn://localhost/", {}).ok());
    EXPECT_FALSE(LocalPageBase::create("zarn://localhost/", "https://[bad", {}).ok());
}

}  // namespace
}  // namespace zarn::acl
