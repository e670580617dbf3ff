// New-window requests of a web view (a target="_blank" navigation no script
// took, the fallback window.open of the external-link script) on the fake
// backend: the application hands them to the link-opening service, which
// sends the address to the desktop's opener once only when the top frame of
// the hosted application or of a local page asked and the open pattern
// admits the address; it drops every other request.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <tuple>

#include "services/opener/new_window_rule.h"
#include "services/opener/opener_service.h"
#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/test_description.h"
#include "tests/unit/opener/recording_opener_fixture.h"

namespace zarn::services {
namespace {

using opener::OpenPatternMatch;
using opener::RequestingOrigin;
using platform::NewWindowRequest;
using platform::RequestingFrame;
using testing::OpenerRecord;
using testing::RecordingOpenerFolder;

// Checks the new-window decision at two levels. The first tests call the rule directly, one over
// enum values and one turning a page address into an origin. The later tests drive a whole
// application on a FakePlatform, where request_new_window hands an address and its requesting page
// to OpenerService and answers whether it was taken; what was really started is read afterwards
// from the recording folder or the platform log. This address is the hosted one the service is
// built with, so the pages in the cases are judged against it.
constexpr const char* kHosted = "https://app.example";

// Walks all 3 x 4 x 2 = 24 combinations, so a condition that leaks into another one shows up. The
// arrays are written out by hand, so a new enumerator is tested once it is added here too.
TEST(NewWindowRule, OnlyTheTopFrameOfTheHostedAppOrALocalPageOpensAnAddressThePatternAdmits) {
    const RequestingFrame frames[] = {RequestingFrame::Top, RequestingFrame::Sub, RequestingFrame::Unknown};
    const RequestingOrigin origins[] = {RequestingOrigin::Hosted, RequestingOrigin::Local, RequestingOrigin::Foreign,
                                        RequestingOrigin::Other};
    const OpenPatternMatch patterns[] = {OpenPatternMatch::Passes, OpenPatternMatch::Fails};
    int admitted = 0;
    for (auto frame : frames) {
        for (auto origin : origins) {
            for (auto pattern : patterns) {
                const bool expected = frame == RequestingFrame::Top &&
                                      (origin == RequestingOrigin::Hosted || origin == RequestingOrigin::Local) &&
                                      pattern == OpenPatternMatch::Passes;
                SCOPED_TRACE(::testing::Message()
                             << "frame " << static_cast<int>(frame) << ", origin " << static_cast<int>(origin)
                             << ", pattern " << static_cast<int>(pattern));
                EXPECT_EQ(opener::may_open_new_window(frame, origin, pattern), expected);
                // Counts the expectations, not the results: a top frame with a passing pattern
                // leaves the hosted and the local origin, so the total must be 2. That guards the
                // expression above against being widened by mistake.
                admitted += expected ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(admitted, 2);
}

TEST(NewWindowRule, WhereTheRequestingPageComesFrom) {
    const opener::RequestingOriginRule rule("https://app.example");
    const std::tuple<const char*, RequestingOrigin> cases[] = {
        {"https://app.example/", RequestingOrigin::Hosted},
        {"https://app.example/reader?id=3#top", RequestingOrigin::Hosted},
        {"https://APP.example:443/x", RequestingOrigin::Hosted},
        {"zarn://localhost/index.html", RequestingOrigin::Local},
        {"zarn://localhost/offline.html", RequestingOrigin::Local},
        {"http://app.example/", RequestingOrigin::Foreign},
        {"https://app.example:8443/", RequestingOrigin::Foreign},
        {"https://ads.example/frame.html", RequestingOrigin::Foreign},
        {"https://app.example.evil.example/", RequestingOrigin::Foreign},
        {"", RequestingOrigin::Other},
        {"about:blank", RequestingOrigin::Other},
        {"about:srcdoc", RequestingOrigin::Other},
        {"data:text/html,<p>x</p>", RequestingOrigin::Other},
        {"file:///home/user/page.html", RequestingOrigin::Other},
        {"not an address", RequestingOrigin::Other},
    };
    for (const auto& [page, origin] : cases) {
        SCOPED_TRACE(page);
        EXPECT_EQ(rule.origin_of(page), origin);
    }
    EXPECT_EQ(opener::RequestingOriginRule("").origin_of("https://app.example/"), RequestingOrigin::Foreign);
}

// Runs an application with one window "main" on the fake backend; while the
// loop runs, the window's page makes `requests`. Returns which were taken.
std::vector<bool> run_with_requests(const std::string& opener, const std::vector<std::string>& search_path,
                                    const std::string& settings, const std::vector<NewWindowRequest>& requests) {
    // Declared before the application so that it is destroyed after it; the application and the
    // setup callback both refer to it.
    platform::FakePlatform platform;
    app::AppDescription description = testing::make_test_description(
        {.identifier = "to.zarn.test.newwindow", .main_window = testing::MainWindow::Added});
    description.config.services["shell"] = settings;
    description.config.windows.front().url = "https://app.example/";
    std::vector<bool> taken;
    auto app = app::AppBuilder()
                   .enable_default_menu(false)
                   .add_service(std::make_unique<OpenerService>(opener, search_path, kHosted))
                   .setup([&platform, &requests, &taken](app::App&) -> Result<void> {
                       for (const auto& request : requests)
                           taken.push_back(platform.window("main")->request_new_window(request));
                       return success();
                   })
                   .build(platform, std::move(description));
    // An ASSERT cannot be used in a function that returns a value. If the build fails the result
    // stays empty, and the callers' comparisons then fail as well.
    EXPECT_TRUE(app) << app.error().message;
    if (app) (*app)->run({});
    return taken;
}

// The default page lies on the hosted origin, so a case that gives just an address tests the
// pattern alone; a case about the origin passes its own page.
NewWindowRequest top(std::string url, std::string page = "https://app.example/reader") {
    return {std::move(url), RequestingFrame::Top, std::move(page)};
}

TEST(NewWindowRequest, TheHostedTopFrameOpensWhatThePatternAdmitsOnceAndEverythingElseIsDropped) {
    RecordingOpenerFolder folder({"desktop-opener"});
    const std::vector<std::tuple<const char*, NewWindowRequest, bool>> cases = {
        {"hosted top frame, https", top("https://example.com/story?id=1#top"), true},
        {"local page, mailto", top("mailto:editor@example.com", "zarn://localhost/index.html"), true},
        {"hosted top frame, http", top("http://example.org/"), true},
        {"outside the pattern: tel with a plus", top("tel:+999"), false},
        {"outside the pattern: one character after the slashes", top("https://x"), false},
        {"outside the pattern: other schemes", top("ftp://example.com/file"), false},
        {"outside the pattern: about:blank", top("about:blank"), false},
        {"outside the pattern: javascript", top("javascript:alert(1)"), false},
        {"outside the pattern: a file", top("file:///etc/passwd"), false},
        {"outside the pattern: the local pages", top("zarn://localhost/index.html"), false},
        {"a frame inside the hosted page",
         {"https://example.com/from-iframe", RequestingFrame::Sub, "https://app.example/embedded"},
         false},
        {"a foreign frame", {"https://example.com/ad", RequestingFrame::Sub, "https://ads.example/"}, false},
        {"a foreign top page", top("https://example.com/foreign", "https://ads.example/"), false},
        {"the hosted host over http", top("https://example.com/downgraded", "http://app.example/"), false},
        {"a frame nobody can place", {"https://example.com/unplaced", RequestingFrame::Unknown, ""}, false},
        {"a top frame without an address", top("https://example.com/no-page", ""), false},
        {"an about:blank top frame", top("https://example.com/blank", "about:blank"), false},
    };
    std::vector<NewWindowRequest> requests;
    for (const auto& c : cases) requests.push_back(std::get<1>(c));
    const auto taken = run_with_requests("desktop-opener", {folder.bin()}, "{}", requests);
    ASSERT_EQ(taken.size(), std::size(cases));
    std::vector<OpenerRecord> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [what, request, opens] = cases[i];
        EXPECT_EQ(taken[i], opens) << what;
        if (opens) expected.push_back({"desktop-opener", {request.url}});
    }
    auto records = folder.wait_for_records(expected.size());
    // The openers run side by side, so their records may come in any order.
    ASSERT_EQ(records.size(), expected.size());
    // The sizes match and the expected addresses differ from one another, so finding each of them
    // once leaves no room for a duplicate or a stray record.
    for (const auto& record : expected) {
        EXPECT_EQ(std::count(records.begin(), records.end(), record), 1) << record.args.at(0);
    }
}

TEST(NewWindowRequest, TheServicesSettingDecidesThePattern) {
    // Both runs write to this folder. The first refuses its request, so the single record at the
    // end has to come from the second.
    RecordingOpenerFolder folder({"desktop-opener"});
    const auto refused =
        run_with_requests("desktop-opener", {folder.bin()}, R"({"open": false})", {top("https://example.com/")});
    EXPECT_EQ(refused, std::vector<bool>{false});
    // A pattern in the settings replaces the default and does not extend it: ftp, refused by
    // default, now passes, and https, admitted by default, does not.
    const auto own_pattern = run_with_requests("desktop-opener", {folder.bin()}, R"({"open": "ftp://.+"})",
                                               {top("ftp://example.com/file"), top("https://example.com/")});
    EXPECT_EQ(own_pattern, (std::vector<bool>{true, false}));
    auto records = folder.wait_for_records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front(), (OpenerRecord{"desktop-opener", {"ftp://example.com/file"}}));
}

TEST(NewWindowRequest, AMissingDesktopOpenerFallsBackToThePlatformsDefaultHandler) {
    platform::FakePlatform platform;
    app::AppDescription description = testing::make_test_description(
        {.identifier = "to.zarn.test.newwindow", .main_window = testing::MainWindow::Added});
    description.config.services["shell"] = "{}";
    auto app = app::AppBuilder()
                   .enable_default_menu(false)
                   .add_service(std::make_unique<OpenerService>("no-such-opener", std::vector<std::string>{}, kHosted))
                   .setup([&platform](app::App&) -> Result<void> {
                       // True means that the rules admitted the address. It says nothing about the
                       // opener, which does not exist here.
                       EXPECT_TRUE(platform.window("main")->request_new_window(top("https://example.com/fallback")));
                       return success();
                   })
                   .build(platform, std::move(description));
    ASSERT_TRUE(app) << app.error().message;
    (*app)->run({});
    // The loop may end before the task runner's outcome is posted back; the
    // launch then happens when this thread drains it.
    for (int i = 0; i < 2000; ++i) {
        // Runs what was posted to this thread. With sleeps of 1 ms the 2000 rounds allow at least
        // about two seconds before giving up.
        platform.drain();
        const auto& log = platform.log();
        if (std::count(log.begin(), log.end(), "launch default handler https://example.com/fallback") == 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto& log = platform.log();
    // Repeats the count outside the loop, so that running out of rounds is a failure and a second
    // launch is too.
    EXPECT_EQ(std::count(log.begin(), log.end(), "launch default handler https://example.com/fallback"), 1);
}

}  // namespace
}  // namespace zarn::services
