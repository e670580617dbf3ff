// The webview service on the fake backend: the web views of the windows,
// their place and size, and the web inspector, which release builds keep
// closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "shell/app/builtin/webview_service.h"
#include "tests/unit/app/two_window_session.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// Results and refusals both arrive as JSON text. Parsing makes the comparison independent of key
// order and spacing, and lets a refusal compare equal to a plain string.
json answer_of(const testing::ReplyRecord& record) { return json::parse(record.json); }

// A failed assertion returns from this helper only; the calling test goes on with whatever
// follows.
void in_session(const std::function<void(testing::TwoWindowSession&)>& body) {
    ASSERT_TRUE(testing::run_two_window_session(body));
}

// The caller's grants match only "main*", yet "other" is listed too: the listing names no target
// window.
TEST(WebviewService, ListsOneWebViewPerWindowUnderItsLabel) {
    in_session([](testing::TwoWindowSession& session) {
        EXPECT_EQ(answer_of(session.call("main", "plugin:webview|get_all_webviews")),
                  json::parse(R"([{"label":"main","windowLabel":"main"},{"label":"other","windowLabel":"other"}])"));
    });
}

// The size is written straight into the fake's state, and the web view is expected to fill the
// window from its top left corner. An injected failure then has to reach the page as a refusal
// carrying the backend's text.
TEST(WebviewService, PlaceAndSizeAreTheWebViewsInItsWindow) {
    in_session([](testing::TwoWindowSession& session) {
        session.window("main").state().inner_size = {1024, 700};
        EXPECT_EQ(answer_of(session.call("main", "plugin:webview|webview_position")), json({{"x", 0}, {"y", 0}}));
        EXPECT_EQ(answer_of(session.call("main", "plugin:webview|webview_size")),
                  json({{"width", 1024}, {"height", 700}}));
        session.window("main").fail("webview_size");
        auto failed = session.call("main", "plugin:webview|webview_size");
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(answer_of(failed), "webview_size failed");
    });
}

int count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// The first call opens the inspector and the second closes it, so each log line must appear
// exactly once. Both successful calls answer null.
TEST(WebviewService, ToggleDevtoolsOpensAndClosesTheInspectorOutsideReleaseBuilds) {
    in_session([](testing::TwoWindowSession& session) {
        auto first = session.call("main", "plugin:webview|internal_toggle_devtools");
        auto second = session.call("main", "plugin:webview|internal_toggle_devtools");
        // A plain `if`, so both branches are compiled in each kind of build; the `return` below
        // leaves the lambda only.
        if (ZARN_RELEASE_BUILD) {
            EXPECT_EQ(answer_of(first), kInspectorRefusedText);
            EXPECT_FALSE(session.window("main").state().devtools_open);
            return;
        }
        EXPECT_TRUE(first.ok);
        EXPECT_EQ(answer_of(first), nullptr);
        EXPECT_EQ(answer_of(second), nullptr);
        EXPECT_EQ(count(session.platform().log(), "open devtools main"), 1);
        EXPECT_EQ(count(session.platform().log(), "close devtools main"), 1);
    });
}

// A service built as release builds build it, called as the bridge calls it.
TEST(WebviewService, ReleaseBuildsRefuseTheInspector) {
    // The service is called directly, which skips the envelope and the permission check. It gets
    // the short command name, while the call keeps the full one.
    in_session([](testing::TwoWindowSession& session) {
        auto record = std::make_shared<testing::ReplyRecord>();
        CommandCall call{"plugin:webview|internal_toggle_devtools", json::object(), session.app().get_window("main"),
                         CommandReply(std::make_unique<testing::RecordingReply>(record))};
        WebviewService release(InspectorAccess::Refused);
        // True means that the service took the command, not that it succeeded: a refusal is an
        // answer too.
        EXPECT_TRUE(release.handle_command(session.app(), "internal_toggle_devtools", call));
        EXPECT_EQ(record->answers, 1);
        EXPECT_FALSE(record->ok);
        // Spelled out instead of using kInspectorRefusedText, so a change of that wording shows up
        // here.
        EXPECT_EQ(answer_of(*record), "the web inspector is not available in release builds");
        EXPECT_FALSE(session.window("main").state().devtools_open);
    });
}

// The bridge answers "Command <name> not found" for what no service takes.
TEST(WebviewService, LeavesCommandsItDoesNotHaveUnanswered) {
    in_session([](testing::TwoWindowSession& session) {
        auto record = std::make_shared<testing::ReplyRecord>();
        CommandCall call{"plugin:webview|set_webview_zoom", json{{"value", 2}}, session.app().get_window("main"),
                         CommandReply(std::make_unique<testing::RecordingReply>(record))};
        WebviewService service(InspectorAccess::Available);
        // False and an unanswered reply belong together: the caller still needs the reply to send
        // its own "not found" answer.
        EXPECT_FALSE(service.handle_command(session.app(), "set_webview_zoom", call));
        EXPECT_FALSE(call.reply.answered());
    });
}

}  // namespace
}  // namespace zarn::app
