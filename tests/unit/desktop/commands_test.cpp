// The program's page commands, greet and reload_webview, called directly
// with the arguments a page can send.

#include <gtest/gtest.h>

#include <memory>

#include "desktop/src/lib/commands.h"
#include "tests/support/recording_reply.h"
#include "tests/unit/desktop/lone_window_fixture.h"

namespace zarn::desktop {
namespace {

using nlohmann::json;
using testing::RecordingReply;
using testing::ReplyRecord;

// Calls the commands directly through dispatch_command, with the fixture's window as the calling
// window, so each test sees both whether the name was taken and what was answered.
class CommandsTest : public LoneWindowTest {
protected:
    // Calls `name` and returns how it was answered; `known` says whether the
    // command table took it.
    ReplyRecord call(const std::string& name, app::CommandArgs args, bool* known = nullptr) {
        // The reply object moves into the command, so the record is shared to stay readable here
        // after the dispatch.
        auto record = std::make_shared<ReplyRecord>();
        app::CommandCall command{name, std::move(args), window_,
                                 app::CommandReply(std::make_unique<RecordingReply>(record))};
        bool handled = dispatch_command(*app_, command);
        if (known) *known = handled;
        // The copy is taken as soon as the dispatch returns, so an answer given later would not be
        // counted.
        return *record;
    }
};

// Opens each refusal of greet; the cases below add only the reason.
constexpr const char* kPrefix = "invalid args `name` for command `greet`: ";

TEST_F(CommandsTest, GreetAnswersOrExplainsItsArguments) {
    struct Case {
        const char* what;
        app::CommandArgs args;
        bool ok;
        std::string answer;
    };
    // Arguments that are no object are refused like an object without the key, while a bytes
    // payload gets a reason of its own.
    const Case cases[] = {
        {"a name", json{{"name", "Ada"}}, true, "Hello, Ada! You've been greeted from C++!"},
        {"an empty name", json{{"name", ""}}, true, "Hello, ! You've been greeted from C++!"},
        {"extra keys", json{{"name", "Bo"}, {"x", 1}}, true, "Hello, Bo! You've been greeted from C++!"},
        {"name with quotes", json{{"name", "\"<b>\""}}, true, "Hello, \"<b>\"! You've been greeted from C++!"},
        {"null", json{{"name", nullptr}}, false,
         std::string(kPrefix) + "invalid type: null, expected a borrowed string"},
        {"a number", json{{"name", 5}}, false,
         std::string(kPrefix) + "invalid type: integer `5`, expected a borrowed string"},
        {"a boolean", json{{"name", true}}, false,
         std::string(kPrefix) + "invalid type: boolean `true`, expected a borrowed string"},
        {"an array", json{{"name", json::array({"a"})}}, false,
         std::string(kPrefix) + "invalid type: sequence, expected a borrowed string"},
        {"missing key", json::object(), false, std::string(kPrefix) + "command greet missing required key name"},
        {"arguments not an object", json(nullptr), false,
         std::string(kPrefix) + "command greet missing required key name"},
        {"raw bytes", std::vector<std::uint8_t>{1, 2, 3}, false,
         std::string(kPrefix) + "command greet expected a value for key name but the IPC call used a bytes payload"},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so the check cannot pass on a value that was
        // never written.
        bool known = false;
        ReplyRecord reply = call("greet", c.args, &known);
        EXPECT_TRUE(known) << c.what;
        EXPECT_EQ(reply.answers, 1) << c.what;
        EXPECT_EQ(reply.ok, c.ok) << c.what;
        // The reply holds serialized JSON, so the expected text is serialized too: it gains outer
        // quotes, and the quotes in the name "<b>" become \".
        EXPECT_EQ(reply.json, json(c.answer).dump()) << c.what;
    }
}

TEST_F(CommandsTest, NamesMatchExactly) {
    // Differences in letter case, a space before or after, and an empty name must all miss the
    // table.
    for (const char* name : {"Greet", "greet ", " greet", "GREET", "reload_webview ", "Reload_webview", "", "foo"}) {
        bool known = true;
        // The arguments would satisfy greet, so only the name can be the cause of a refusal.
        ReplyRecord reply = call(name, json{{"name", "x"}}, &known);
        EXPECT_FALSE(known) << name;
        EXPECT_EQ(reply.answers, 0) << name;  // left for the bridge to refuse
    }
}

TEST_F(CommandsTest, ReloadWebviewReloadsTheCallingPageAndAnswersNull) {
    ReplyRecord reply = call("reload_webview", json{{"anything", 1}});
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.json, "null");
    // Stops the test here if nothing was evaluated, since indexing an empty list below would be
    // undefined.
    ASSERT_EQ(fake_window_->evaluated_scripts().size(), 1u);
    EXPECT_EQ(fake_window_->evaluated_scripts()[0], "window.location.reload();");

    // The payload kind must not matter either: greet refuses bytes, this command succeeds with
    // them.
    ReplyRecord with_bytes = call("reload_webview", std::vector<std::uint8_t>{9});
    EXPECT_TRUE(with_bytes.ok);
}

TEST_F(CommandsTest, ReloadWebviewReportsAScriptThatCannotBeDelivered) {
    // From here the fake window refuses scripts, and its own message, "evaluate_script failed",
    // ends up behind the command's prefix in the answer.
    fake_window_->fail("evaluate_script");
    ReplyRecord reply = call("reload_webview", json::object());
    EXPECT_EQ(reply.answers, 1);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.json, json("Failed to reload webview: evaluate_script failed").dump());
}

}  // namespace
}  // namespace zarn::desktop
