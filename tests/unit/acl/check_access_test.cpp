// check_access on small hand-built tables: denials first, then the grants
// whose page context and window or web-view patterns fit the call.

#include <gtest/gtest.h>

#include "shell/acl/admission.h"
#include "shell/acl/check_access.h"
#include "shell/acl/grant_table_source.h"
#include "shell/acl/permission_table.h"

namespace zarn::acl {
namespace {

constexpr std::string_view kMain[] = {"main"};
constexpr std::string_view kAnyWindow[] = {"*"};
// Fits the web view label "panel-1" used in the cases below.
constexpr std::string_view kPanel[] = {"panel-?"};
// Remote grants name their pattern by position in this list: 0 is app.zarn.to, 1 is
// localhost:3030.
constexpr std::string_view kPatterns[] = {"https://app.zarn.to/*", "http://localhost:3030/*"};

// grant 0: local, window main; 1: remote app.zarn.to, window main;
// 2: remote localhost:3030, web view panel-?; 3: local, any window;
// 4: remote app.zarn.to, any window.
constexpr GrantSource kGrants[] = {
    {ContextKind::Local, 0, kMain, {}},       {ContextKind::Remote, 0, kMain, {}},
    {ContextKind::Remote, 1, {}, kPanel},     {ContextKind::Local, 0, kAnyWindow, {}},
    {ContextKind::Remote, 0, kAnyWindow, {}},
};
// These lists hold indices into `kGrants`. Here position and grant number agree, which lets the
// cases below name a grant by its number; in `kOverlapping` they do not, as position 2 holds grant
// 4.
constexpr std::size_t kMainEverywhere[] = {0, 1, 2};
constexpr std::size_t kLocalAnyWindow[] = {3};
constexpr std::size_t kOverlapping[] = {0, 1, 4};
constexpr KeySource kAllowed[] = {
    {"greet", kMainEverywhere},
    {"plugin:window|close", kMainEverywhere},
    {"plugin:window|theme", kOverlapping},
    {"plugin:window|title", kMainEverywhere},
};
// A denial has a context and window patterns just as a grant does. This one uses grant 3, so it
// blocks closing from local pages in any window and leaves remote pages alone.
constexpr KeySource kDenied[] = {
    {"plugin:window|close", kLocalAnyWindow},
};

// ASSERT macros need a function returning void, so a failed build is recorded with EXPECT and an
// empty table is returned in its place.
GrantTable build(bool gated = false) {
    Result<GrantTable> table = build_grant_table(GrantTableSource{kPatterns, kGrants, kAllowed, kDenied, gated});
    EXPECT_TRUE(table.ok()) << table.error().message;
    return table.ok() ? std::move(table).value() : GrantTable{};
}

PageOrigin remote(std::string_view address) {
    Result<url::Url> url = url::parse(address);
    EXPECT_TRUE(url.ok()) << address;
    // The address text is read before the next line moves the parsed URL into the page.
    std::string href = url.ok() ? url->href() : std::string(address);
    return RemotePage{url.ok() ? std::optional<url::Url>(std::move(url).value()) : std::nullopt, std::move(href)};
}

struct Case {
    std::string_view name;
    std::string_view key;
    std::string_view window;
    std::string_view webview;
    PageOrigin origin;
    // The index counts within the key's own allowed list, not in `kGrants`.
    std::optional<std::size_t> grant;  // index of the one grant expected, or refused
};

TEST(CheckAccess, FollowsDenialsContextsAndLabels) {
    const GrantTable table = build();
    // References into the table's own lists, because the expected results are compared by address;
    // `table` must stay alive and unchanged while they are used.
    const auto& title = table.allowed.find("plugin:window|title")->second;
    const auto& close = table.allowed.find("plugin:window|close")->second;
    // For the remote page in "main", grant 0 fails on context, grant 1 fits, and grant 2 wants
    // localhost:3030, so the answer is index 1. With window "other" and web view "panel-1", grant
    // 2 fits although it lists no window pattern. Closing from a local page would fit grant 0, but
    // the denial is weighed first and refuses it.
    const std::vector<Case> cases = {
        {"local page, window main", "plugin:window|title", "main", "main", LocalPage{}, 0},
        {"remote page, window main", "plugin:window|title", "main", "main", remote("https://app.zarn.to/a?b#c"), 1},
        {"remote page of no pattern", "plugin:window|title", "main", "main", remote("https://example.com/"),
         std::nullopt},
        {"local page, other window", "plugin:window|title", "other", "other", LocalPage{}, std::nullopt},
        {"web-view pattern alone admits", "plugin:window|title", "other", "panel-1", remote("http://localhost:3030/"),
         2},
        {"web-view pattern, wrong page", "plugin:window|title", "other", "panel-1", remote("https://app.zarn.to/"),
         std::nullopt},
        {"unknown key", "plugin:window|hide", "main", "main", LocalPage{}, std::nullopt},
        {"unparsable page address", "plugin:window|title", "main", "main",
         RemotePage{std::nullopt, "https://app.zarn.to/ but broken"}, std::nullopt},
        {"denied for local pages", "plugin:window|close", "main", "main", LocalPage{}, std::nullopt},
        {"denial does not reach remote pages", "plugin:window|close", "main", "main", remote("https://app.zarn.to/"),
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto matches = check_access(table, test.key, test.window, test.webview, test.origin);
        // A refusal is an empty optional, not a list with no matches.
        if (!test.grant) {
            EXPECT_FALSE(matches.has_value());
            continue;
        }
        ASSERT_TRUE(matches.has_value());
        ASSERT_EQ(matches->size(), 1u);
        const auto& grants = test.key == "plugin:window|close" ? close : title;
        // Compares pointers: the match must be the table's own entry, not an equal copy.
        EXPECT_EQ((*matches)[0], &grants[*test.grant]);
    }
}

TEST(CheckAccess, ReturnsEveryGrantThatFitsInTableOrder) {
    const GrantTable table = build();
    const auto& theme = table.allowed.find("plugin:window|theme")->second;
    // The list for this key is grants 0, 1 and 4. Grant 0 is local and drops out; the other two
    // overlap on this page and both come back, at positions 1 and 2.
    const auto matches = check_access(table, "plugin:window|theme", "main", "main", remote("https://app.zarn.to/x"));
    ASSERT_TRUE(matches.has_value());
    EXPECT_EQ(*matches, (GrantMatches{&theme[1], &theme[2]}));
}

TEST(CheckAccess, ReturnsEveryGrantThatFitsHoweverMany) {
    // One capability after another granting the same command: a long list
    // of grants that all fit, every one of which must come back in order.
    static constexpr std::size_t twelve_grants[] = {3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0};
    // Grants 3 and 0 both fit a local page in "main", so nothing is filtered out. Repeated indices
    // become separate entries in the built list, and all twelve are expected back.
    static constexpr KeySource key[] = {{"plugin:window|title", twelve_grants}};
    const Result<GrantTable> table = build_grant_table(GrantTableSource{kPatterns, kGrants, key, {}, false});
    ASSERT_TRUE(table.ok()) << table.error().message;
    const auto& grants = table->allowed.find("plugin:window|title")->second;
    const auto matches = check_access(*table, "plugin:window|title", "main", "main", LocalPage{});
    ASSERT_TRUE(matches.has_value());
    ASSERT_EQ(matches->size(), grants.size());
    std::size_t i = 0;
    // Walks the matches by iterator and by index together, so the two ways of reading them must
    // agree at each position. The count after the loop catches an iteration that stops early.
    for (const CommandGrant* grant : *matches) {
        EXPECT_EQ(grant, &grants[i]) << i;
        EXPECT_EQ((*matches)[i], grant) << i;
        ++i;
    }
    EXPECT_EQ(i, grants.size());
}

TEST(CheckAccess, BadPatternsFailTheBuildOfTheTable) {
    // The parenthesis is never closed, so the pattern cannot be compiled. The build must fail and
    // quote the pattern, so that the faulty entry can be found.
    static constexpr std::string_view bad_url[] = {"https://app.zarn.to/(unclosed"};
    static constexpr GrantSource remote_grant[] = {{ContextKind::Remote, 0, kMain, {}}};
    const Result<GrantTable> table = build_grant_table(GrantTableSource{bad_url, remote_grant, {}, {}, false});
    ASSERT_FALSE(table.ok());
    EXPECT_NE(table.error().message.find("https://app.zarn.to/(unclosed"), std::string::npos) << table.error().message;

    // `kGrants` has five entries, so 0 to 4 are valid and 7 points at nothing. The error names the
    // key holding the bad index.
    static constexpr std::size_t out_of_range[] = {7};
    static constexpr KeySource key[] = {{"plugin:window|title", out_of_range}};
    const Result<GrantTable> dangling = build_grant_table(GrantTableSource{kPatterns, kGrants, key, {}, false});
    ASSERT_FALSE(dangling.ok());
    EXPECT_NE(dangling.error().message.find("plugin:window|title"), std::string::npos);
}

TEST(PermissionTable, GatesProgramCommandsOnlyWhenTheTableSaysSo) {
    // Without gating, a program command absent from the allowed keys passes even in window
    // "other", which no grant for it covers.
    const PermissionTable ungated(build(false));
    EXPECT_TRUE(
        std::holds_alternative<ProgramCommand>(admit(ungated, "reload_webview", "other", "other", LocalPage{})));

    // With gating, program commands are looked up like service commands: "greet" passes through
    // grant 0, while "reload_webview" has no entry and is refused even for a local page in "main".
    const PermissionTable gated(build(true));
    EXPECT_TRUE(std::holds_alternative<ProgramCommand>(admit(gated, "greet", "main", "main", LocalPage{})));
    const Admission refused = admit(gated, "reload_webview", "main", "main", LocalPage{});
    ASSERT_TRUE(std::holds_alternative<Refused>(refused));
    EXPECT_EQ(std::get<Refused>(refused).message, "Command reload_webview not allowed by ACL");
}

}  // namespace
}  // namespace zarn::acl
