// The link-opening service's open command on the fake backend, against the
// recording opener: which addresses its default pattern admits, how `with`
// chooses a program, the argument errors, and that an address reaches the
// opener as one unchanged argument whatever characters it holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "services/opener/opener_service.h"
#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/recording_reply.h"
#include "tests/support/test_description.h"
#include "tests/unit/opener/recording_opener_fixture.h"

namespace zarn::services {
namespace {

using nlohmann::json;
using testing::OpenerRecord;
using testing::RecordingOpenerFolder;
using testing::RecordingReply;
using testing::ReplyRecord;

// Drives the open command from the call to the rejection text. A harness builds the application on
// a FakePlatform with the given settings, hands a command to the service and drains the platform
// until the reply is recorded; the programs that were started are read from a
// RecordingOpenerFolder. The tests are mostly tables, where a case names the arguments and either
// the expected start or the expected refusal, compared word for word as a JSON string. This
// constant is the refusal for an address outside the default pattern, which it quotes.
const std::string kPatternRefusal =
    R"(Scoped command argument at position 0 was found, but failed regex validation ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";
const std::string kNoSuchFile = "Scoped shell IO error: No such file or directory";

std::string args_error(const std::string& key, const std::string& reason) {
    return "invalid args `" + key + "` for command `open`: " + reason;
}

// One application on the fake backend with the service set up from
// `settings`, and a window to call from.
class OpenerHarness {
public:
    // Builds the application without running its loop; call() drains the platform instead. After a
    // failed build app_ and window_ stay null and build_error() is what may be used, so a test
    // whose settings could be refused looks at that first.
    OpenerHarness(std::string desktop_opener, std::vector<std::string> search_path, std::string settings = "{}") {
        app::AppDescription description = testing::make_test_description({.identifier = "to.zarn.test.opener"});
        description.config.services["shell"] = std::move(settings);
        auto built =
            app::AppBuilder()
                .enable_default_menu(false)
                .add_service(std::make_unique<OpenerService>(std::move(desktop_opener), std::move(search_path)))
                .build(platform_, std::move(description));
        build_error_ = built ? "" : built.error().message;
        if (!built) return;
        app_ = std::move(built).value();
        platform::WindowOptions options;
        options.label = "main";
        auto native = platform_.create_window(options, {});
        window_ = std::make_shared<app::Window>("main", std::move(native).value(), platform_, app_->affinity());
    }

    const std::string& build_error() const { return build_error_; }
    platform::FakePlatform& platform() { return platform_; }
    app::Service& service() { return *app_->service("shell"); }

    // Sends `command` and waits (bounded) for its answer, running the tasks
    // the service posts back to this, the main, thread.
    ReplyRecord call(const std::string& command, app::CommandArgs args, bool* known = nullptr) {
        // Shared with the reply object, so an answer that comes after the wait has timed out still
        // has a record to write to.
        auto record = std::make_shared<ReplyRecord>();
        app::CommandCall call{"plugin:shell|" + command, std::move(args), window_,
                              app::CommandReply(std::make_unique<RecordingReply>(record))};
        const bool handled = service().handle_command(*app_, command, call);
        if (known) *known = handled;
        // Without this the loop below would wait out its 20 seconds for an answer that an unknown
        // command is not expected to get.
        if (!handled) return *record;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Answers can come through tasks posted to this thread, so sleeping alone would not bring
        // them; the loop has to drain. If time runs out the record is returned with answers still
        // 0, which the tests' check for exactly one answer turns into a failure.
        while (record->answers == 0 && std::chrono::steady_clock::now() < deadline) {
            platform_.drain();
            if (record->answers == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return *record;
    }

private:
    // Members are destroyed from the last to the first, so the window and then the application go
    // before the platform they use.
    platform::FakePlatform platform_;
    std::unique_ptr<app::App> app_;
    std::shared_ptr<app::Window> window_;
    std::string build_error_;
};

// What is left out matters as well: there is kde-open5 but no kde-open, and nothing for safari, so
// the cases below can tell a program found under another name from one not found at all.
const std::vector<std::string> kPrograms = {"desktop-opener", "xdg-open", "gio",           "gnome-open", "kde-open5",
                                            "wslview",        "firefox",  "google-chrome", "chromium"};

// GoogleTest makes a new fixture for every test, so the records start out empty and the counts can
// begin at zero. folder_ has to stay above harness_, whose initializer reads folder_.bin().
class OpenCommandTest : public ::testing::Test {
protected:
    RecordingOpenerFolder folder_{kPrograms};
    OpenerHarness harness_{"desktop-opener", {folder_.bin()}};
};

// When opened holds a value the call must succeed and start exactly that program, and refusal is
// ignored. When it is empty the call must fail with refusal.
struct Case {
    const char* what;
    json args;
    std::optional<OpenerRecord> opened;  // what the opener receives, if it is started
    std::string refusal;                 // otherwise the page's rejection value
};

OpenerRecord by_opener(const std::string& address) { return {"desktop-opener", {address}}; }

TEST_F(OpenCommandTest, OpensWhatThePatternAdmitsAsOneUnchangedArgument) {
    const Case cases[] = {
        {"https with two word characters", {{"path", "https://ab"}}, by_opener("https://ab"), ""},
        {"https with one character after the slashes", {{"path", "https://a"}}, {}, kPatternRefusal},
        {"one-character host and a path", {{"path", "https://a/"}}, by_opener("https://a/"), ""},
        {"http", {{"path", "http://example.com/news?id=1"}}, by_opener("http://example.com/news?id=1"), ""},
        {"mailto", {{"path", "mailto:editor@example.com"}}, by_opener("mailto:editor@example.com"), ""},
        {"mailto with one character", {{"path", "mailto:a"}}, {}, kPatternRefusal},
        {"tel starting with a digit", {{"path", "tel:12"}}, by_opener("tel:12"), ""},
        {"tel with a plus sign", {{"path", "tel:+4930123"}}, {}, kPatternRefusal},
        {"capital scheme", {{"path", "HTTPS://example.com"}}, {}, kPatternRefusal},
        {"capital mailto", {{"path", "Mailto:editor@example.com"}}, {}, kPatternRefusal},
        {"leading blank", {{"path", " https://example.com"}}, {}, kPatternRefusal},
        {"other scheme", {{"path", "ftp://example.com"}}, {}, kPatternRefusal},
        {"javascript", {{"path", "javascript:alert(1)"}}, {}, kPatternRefusal},
        {"empty", {{"path", ""}}, {}, kPatternRefusal},
        {"letter with an accent", {{"path", "https://ñandú.example"}}, by_opener("https://ñandú.example"), ""},
        {"CJK host", {{"path", "https://日本.jp"}}, by_opener("https://日本.jp"), ""},
        {"combining mark first", {{"path", "https://\u0301x.example"}}, by_opener("https://\u0301x.example"), ""},
        {"connector punctuation first", {{"path", "https://_x.example"}}, by_opener("https://_x.example"), ""},
        {"superscript digit first", {{"path", "https://\u00b2x.example"}}, {}, kPatternRefusal},
        {"hyphen first", {{"path", "https://-x.example"}}, {}, kPatternRefusal},
        {"spaces", {{"path", "https://example.com/a b  c"}}, by_opener("https://example.com/a b  c"), ""},
        {"quotes", {{"path", R"(https://example.com/"q"'s)"}}, by_opener(R"(https://example.com/"q"'s)"), ""},
        {"semicolon and a command",
         {{"path", "https://example.com/;rm -rf ~;"}},
         by_opener("https://example.com/;rm -rf ~;"),
         ""},
        {"command substitution",
         {{"path", "https://example.com/$(touch x)`id`"}},
         by_opener("https://example.com/$(touch x)`id`"),
         ""},
        {"redirections and globs",
         {{"path", "https://example.com/*?>out <in |cat &"}},
         by_opener("https://example.com/*?>out <in |cat &"),
         ""},
        {"a dash argument", {{"path", "mailto:x --help"}}, by_opener("mailto:x --help"), ""},
    };
    std::size_t expected_records = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplyRecord answer = harness_.call("open", c.args);
        ASSERT_EQ(answer.answers, 1);
        if (c.opened) {
            EXPECT_TRUE(answer.ok) << answer.json;
            EXPECT_EQ(answer.json, "null");
            // Waits for this start before the next case runs, which makes records.back() the one
            // just written. The counter moves in opened cases alone, so a program started by a
            // refused case could upset a later size check.
            auto records = folder_.wait_for_records(++expected_records);
            ASSERT_EQ(records.size(), expected_records);
            EXPECT_EQ(records.back(), *c.opened);
        } else {
            EXPECT_FALSE(answer.ok);
            // The reply is JSON text, so the expected string is dumped too: this adds the quotes
            // and doubles the backslashes, turning \w into \\w.
            EXPECT_EQ(answer.json, json(c.refusal).dump());
        }
    }
}

TEST_F(OpenCommandTest, WithChoosesAProgramByNameInAnyCase) {
    const std::string address = "https://example.com/story";
    const Case cases[] = {
        {"no choice", {{"path", address}}, by_opener(address), ""},
        {"null", {{"path", address}, {"with", nullptr}}, by_opener(address), ""},
        {"open", {{"path", address}, {"with", "open"}}, by_opener(address), ""},
        {"start", {{"path", address}, {"with", "START"}}, by_opener(address), ""},
        {"xdg-open", {{"path", address}, {"with", "xdg-open"}}, OpenerRecord{"xdg-open", {address}}, ""},
        {"gio", {{"path", address}, {"with", "Gio"}}, OpenerRecord{"gio", {"open", address}}, ""},
        {"gnome-open", {{"path", address}, {"with", "gnome-open"}}, OpenerRecord{"gnome-open", {address}}, ""},
        {"kde-open, found under its Plasma 5 name",
         {{"path", address}, {"with", "KDE-Open"}},
         OpenerRecord{"kde-open5", {address}},
         ""},
        {"wslview", {{"path", address}, {"with", "wslview"}}, OpenerRecord{"wslview", {address}}, ""},
        {"firefox in capitals", {{"path", address}, {"with", "FIREFOX"}}, OpenerRecord{"firefox", {address}}, ""},
        {"chrome", {{"path", address}, {"with", "chrome"}}, OpenerRecord{"google-chrome", {address}}, ""},
        {"google chrome", {{"path", address}, {"with", "Google Chrome"}}, OpenerRecord{"google-chrome", {address}}, ""},
        {"chromium", {{"path", address}, {"with", "chromium"}}, OpenerRecord{"chromium", {address}}, ""},
        {"safari has no program here", {{"path", address}, {"with", "SAFARI"}}, {}, kNoSuchFile},
        {"unknown program",
         {{"path", address}, {"with", "Netscape"}},
         {},
         args_error("with", "unknown program Netscape")},
        {"name with a trailing blank",
         {{"path", address}, {"with", "firefox "}},
         {},
         args_error("with", "unknown program firefox ")},
        {"a number",
         {{"path", address}, {"with", 5}},
         {},
         args_error("with", "invalid type: integer `5`, expected a string")},
        {"an unknown program beats a refused address",
         {{"path", "ftp://x"}, {"with", "lynx"}},
         {},
         args_error("with", "unknown program lynx")},
    };
    std::size_t expected_records = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplyRecord answer = harness_.call("open", c.args);
        ASSERT_EQ(answer.answers, 1);
        if (c.opened) {
            EXPECT_TRUE(answer.ok) << answer.json;
            auto records = folder_.wait_for_records(++expected_records);
            ASSERT_EQ(records.size(), expected_records);
            EXPECT_EQ(records.back(), *c.opened);
        } else {
            EXPECT_FALSE(answer.ok);
            EXPECT_EQ(answer.json, json(c.refusal).dump());
        }
    }
}

TEST_F(OpenCommandTest, ArgumentErrorsNameTheArgumentAndTheReason) {
    // A missing key and a null are told apart: for path, null is a type error, while for with it
    // counts as no choice. Arguments that are no object are treated as if the key were missing.
    // Together with the last row of the program table above, the row with lynx fixes the order of
    // checks: path, then with, then the pattern.
    const struct {
        const char* what;
        app::CommandArgs args;
        std::string refusal;
    } cases[] = {
        {"no arguments", json::object(), args_error("path", "command open missing required key path")},
        {"arguments not an object", json("https://example.com"),
         args_error("path", "command open missing required key path")},
        {"path null", json{{"path", nullptr}}, args_error("path", "invalid type: null, expected a borrowed string")},
        {"path a number", json{{"path", 7}},
         args_error("path", "invalid type: integer `7`, expected a borrowed string")},
        {"path a list", json{{"path", json::array({"https://example.com"})}},
         args_error("path", "invalid type: sequence, expected a borrowed string")},
        {"a missing path beats an unknown program", json{{"with", "lynx"}},
         args_error("path", "command open missing required key path")},
        {"raw bytes", std::vector<std::uint8_t>{104, 116},
         args_error("path", "command open expected a value for key path but the IPC call used a bytes payload")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplyRecord answer = harness_.call("open", c.args);
        ASSERT_EQ(answer.answers, 1);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.json, json(c.refusal).dump());
    }
    EXPECT_TRUE(folder_.records().empty());
}

// Refusing a command differs from not knowing it: handle_command returns true for these four and
// answers with an error, but returns false for unheard_of.
TEST_F(OpenCommandTest, ProcessCommandsExistAndRefuse) {
    for (const char* command : {"execute", "spawn", "stdin_write", "kill"}) {
        SCOPED_TRACE(command);
        // Starts as the opposite of what is expected, so the check fails unless call() has set it.
        bool known = false;
        const ReplyRecord answer = harness_.call(command, json{{"program", "sh"}, {"args", {"-c", "id"}}}, &known);
        EXPECT_TRUE(known);
        ASSERT_EQ(answer.answers, 1);
        EXPECT_FALSE(answer.ok);
    }
    bool known = true;
    harness_.call("unheard_of", json::object(), &known);
    EXPECT_FALSE(known);
}

// The fallback to the platform's handler is kept for a desktop opener that is missing. One that
// exists but may not run, and a program chosen by name that is not there, are both reported to the
// page instead.
TEST(OpenCommandStartFailure, AnOpenerThatCannotStartIsAnIoError) {
    RecordingOpenerFolder folder({"desktop-opener"});
    // A plain write gives the file no execute permission, so starting it fails with Permission
    // denied.
    const std::string not_executable = folder.bin() + "/not-executable";
    { std::ofstream(not_executable) << "#!/bin/sh\n"; }
    const struct {
        const char* what;
        std::string opener;
        json args;
        std::string refusal;
    } cases[] = {
        {"a desktop opener that may not run", not_executable, json{{"path", "https://example.com"}},
         "Scoped shell IO error: Permission denied"},
        {"a chosen program found nowhere", "desktop-opener", json{{"path", "https://example.com"}, {"with", "firefox"}},
         kNoSuchFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenerHarness harness(c.opener, {folder.bin()});
        const ReplyRecord answer = harness.call("open", c.args);
        ASSERT_EQ(answer.answers, 1);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.json, json(c.refusal).dump());
        EXPECT_EQ(std::count(harness.platform().log().begin(), harness.platform().log().end(),
                             "launch default handler https://example.com"),
                  0);
    }
}

// Without the desktop's opener (xdg-open not installed), the platform's own
// default-handler launch opens the address; when nothing can, the page is
// told why.
TEST(OpenCommandStartFailure, AMissingDesktopOpenerFallsBackToThePlatformsDefaultHandler) {
    RecordingOpenerFolder folder({"desktop-opener"});
    const struct {
        const char* what;
        std::string opener;
        // Without a value the platform's launch succeeds; with one it fails with this text, which
        // then appears behind the IO error prefix.
        std::optional<std::string> platform_failure;
        std::string refusal;  // empty: opened
    } cases[] = {
        {"a name found nowhere", "no-such-opener", std::nullopt, ""},
        {"a path to nothing", folder.bin() + "/missing", std::nullopt, ""},
        {"nothing handles the address", "no-such-opener", "No application handles x-scheme-handler/https",
         "Scoped shell IO error: No application handles x-scheme-handler/https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenerHarness harness(c.opener, {folder.bin()});
        harness.platform().fail_default_handler(c.platform_failure);
        const ReplyRecord answer = harness.call("open", json{{"path", "https://example.com/story"}});
        ASSERT_EQ(answer.answers, 1);
        EXPECT_EQ(answer.ok, c.refusal.empty()) << answer.json;
        if (!c.refusal.empty()) {
            EXPECT_EQ(answer.json, json(c.refusal).dump());
        }
        const auto& log = harness.platform().log();
        // Expected to be 1 in the failing case as well: the platform logs the attempt, and it is
        // made once.
        EXPECT_EQ(std::count(log.begin(), log.end(), "launch default handler https://example.com/story"), 1);
        // The pattern still comes first.
        const ReplyRecord refused = harness.call("open", json{{"path", "tel:+4930123"}});
        EXPECT_EQ(refused.json, json(kPatternRefusal).dump());
        EXPECT_EQ(std::count(log.begin(), log.end(), "launch default handler tel:+4930123"), 0);
    }
    EXPECT_TRUE(folder.records().empty());
}

TEST(OpenSetting, FormsOfTheSetting) {
    RecordingOpenerFolder folder({"desktop-opener"});
    const std::string address = "https://example.com/x";
    const struct {
        const char* what;
        // JSON text inside a raw string: \\w here is the pattern's \w once the JSON is read, and
        // \\\\w becomes \\w, a literal backslash followed by the letter w. That is why the last
        // row admits the two characters \w and refuses a. Between \Q and \E the \w is literal too,
        // so it must not be widened to the Unicode word class.
        std::string settings;
        std::string opens;    // an address the scope admits, or empty
        std::string refuses;  // an address it refuses
        std::string refusal;  // and the refusal
    } cases[] = {
        {"no entry", "null", address, "tel:+1", kPatternRefusal},
        {"an empty entry", "{}", address, "tel:+1", kPatternRefusal},
        {"true", R"({"open": true})", address, "tel:+1", kPatternRefusal},
        {"false", R"({"open": false})", "", address,
         "Scoped command open is not allowed: the configuration refuses every address"},
        {"a pattern is matched against the whole address", R"({"open": "https://example\\.com/\\w"})", address,
         "https://example.com/xy",
         R"(Scoped command argument at position 0 was found, but failed regex validation ^https://example\.com/\w$)"},
        {"a pattern does not accept a trailing line break", R"({"open": "https://example\\.com/\\w"})", address,
         "https://example.com/x\n",
         R"(Scoped command argument at position 0 was found, but failed regex validation ^https://example\.com/\w$)"},
        {"\\w inside a class is the Unicode word class", R"({"open": "tel:[\\w+]+"})", "tel:+4930\u0301", "tel:+-1",
         R"(Scoped command argument at position 0 was found, but failed regex validation ^tel:[\w+]+$)"},
        {"\\W outside a class", R"({"open": "a\\Wb"})", "a-b", "a\u0301b",
         R"(Scoped command argument at position 0 was found, but failed regex validation ^a\Wb$)"},
        {"quoted text stays literal", R"({"open": "x\\Q\\w\\E"})", "x\\w", "xa",
         R"(Scoped command argument at position 0 was found, but failed regex validation ^x\Q\w\E$)"},
        {"an escaped backslash before w", R"({"open": "\\\\w"})", "\\w", "a",
         R"(Scoped command argument at position 0 was found, but failed regex validation ^\\w$)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenerHarness harness("desktop-opener", {folder.bin()}, c.settings);
        // call() uses the application, which is null after a failed build, so this check has to
        // stop the test.
        ASSERT_EQ(harness.build_error(), "");
        if (!c.opens.empty()) {
            const std::size_t before = folder.records().size();
            const ReplyRecord opened = harness.call("open", json{{"path", c.opens}});
            EXPECT_TRUE(opened.ok) << opened.json;
            auto records = folder.wait_for_records(before + 1);
            ASSERT_EQ(records.size(), before + 1);
            EXPECT_EQ(records.back(), by_opener(c.opens));
        }
        const ReplyRecord refused = harness.call("open", json{{"path", c.refuses}});
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.json, json(c.refusal).dump());
    }
}

TEST(OpenSetting, BadSettingsStopTheBuild) {
    const struct {
        const char* what;
        std::string settings;
        // The beginning of the message, not all of it: the reason after the quoted pattern may go
        // on. The pattern appears with its anchors already added, so (https shows up as ^(https$.
        std::string error;
    } cases[] = {
        {"a pattern that does not compile", R"({"open": "(https"})",
         "service shell: invalid regex ^(https$: missing closing parenthesis"},
        {"an unknown escape", R"({"open": "\\k"})", "service shell: invalid regex ^\\k$: "},
        {"a number", R"({"open": 3})",
         "service shell: the setting `open` must be a boolean or a pattern string, not 3"},
        {"an unknown setting", R"({"scope": []})", "service shell: unknown setting `scope`"},
        {"not an object", "[]", "service shell: the settings must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenerHarness harness("desktop-opener", {"/nonexistent"}, c.settings);
        // rfind with position 0 is a starts-with test. A build that succeeds leaves an empty text,
        // which begins with none of these errors, so it fails here too.
        EXPECT_EQ(harness.build_error().rfind(c.error, 0), 0u) << harness.build_error();
    }
}

}  // namespace
}  // namespace zarn::services
