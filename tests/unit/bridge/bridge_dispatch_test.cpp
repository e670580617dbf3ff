// The bridge dispatcher on the fake backend: what a page receives for
// malformed envelopes, for calls from frames inside the page, and for the
// same calls from the top frame. Every message is answered exactly once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/acl/permission_table.h"
#include "shell/app/app_builder.h"
#include "shell/bridge/envelope.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/recording_reply.h"
#include "tests/support/test_description.h"
#include "zarn_bridge_unit_grants.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using Answer = testing::ReplyRecord;
using testing::RecordingReply;

// The program's command table for these tests: "echo" answers its
// arguments, or the size of a raw byte payload.
bool echo_command(App&, CommandCall& call) {
    // False leaves the call unanswered here and lets the dispatcher reply; the row for "foo" from
    // the top frame expects its "not found" text.
    if (call.name != "echo") return false;
    if (call.has_bytes_payload()) {
        // Answers with the size because raw bytes need not be valid text for a JSON answer. The
        // check above makes std::get valid, as it throws when args holds something else.
        call.reply.resolve({{"bytes", std::get<std::vector<std::uint8_t>>(call.args).size()}});
    } else {
        // Reached only without a byte payload, which is what the dereference relies on. An
        // envelope with no "args" member arrives here as JSON null.
        call.reply.resolve(*call.json_args());
    }
    // Claims the command; the reply has been given by now, so a second answer from elsewhere would
    // break the count of one.
    return true;
}

AppDescription description() {
    AppDescription d =
        testing::make_test_description({.identifier = "to.zarn.bridgetest", .main_window = testing::MainWindow::Added});
    // The text that the granted plugin:window|title row expects back.
    d.config.windows.front().title = "Zarn";
    d.package.name = "Zarn";
    auto grants = test::main_access_grants();
    // Replaces the permissions only when the grants could be loaded; otherwise those from
    // make_test_description stay in place. The rows for granted service commands depend on this
    // table.
    if (grants) d.permissions = std::make_shared<acl::PermissionTable>(std::move(grants).value());
    return d;
}

// Builds an application on the fake backend, posts every message from the
// web view of "main" once the window exists, and returns the answers.
std::vector<Answer> deliver(std::vector<platform::BridgeMessage> messages) {
    // Declared before the application so that it is destroyed after it. The setup callback refers
    // to this object, to answers and to messages, which all stay in scope through build and run.
    platform::FakePlatform platform;
    // Each record is shared with the reply that fills it: the reply is given away to the window,
    // while this share keeps the result readable afterwards and at a fixed address as the vector
    // grows.
    std::vector<std::shared_ptr<Answer>> answers;
    AppBuilder builder;
    builder.enable_default_menu(false);
    builder.invoke_handler(echo_command);
    builder.setup([&](App&) -> Result<void> {
        platform::FakeWindow* window = platform.window("main");
        // Ends setup with an error instead of posting through a null pointer; no records are made
        // then.
        if (!window) return make_error("no window main");
        for (auto& message : messages) {
            // The record has to exist before the message is posted, since the reply is built on
            // it. Records are added in message order, so answers[i] belongs to messages[i]
            // whatever order the replies come in.
            answers.push_back(std::make_shared<Answer>());
            window->post_bridge_message(std::move(message), std::make_unique<RecordingReply>(answers.back()));
        }
        return success();
    });
    auto app = builder.build(platform, description());
    if (!app) {
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and callers get an empty vector.
        ADD_FAILURE() << app.error().message;
        return {};
    }
    (*app)->run({});
    // Copied only after run has returned, so replies given while the application runs are
    // included. A message without a reply still has its record and therefore its place in the
    // result.
    std::vector<Answer> result;
    for (const auto& answer : answers) result.push_back(*answer);
    return result;
}

Answer deliver_one(platform::BridgeMessage message) {
    std::vector<platform::BridgeMessage> messages;
    messages.push_back(std::move(message));
    auto answers = deliver(std::move(messages));
    // The vector is empty when the build failed or the window was missing, and front() on it would
    // be undefined; a blank record lets the caller's expectations fail normally.
    return answers.empty() ? Answer{} : answers.front();
}

// Builds well-formed envelopes only: dump() throws on invalid UTF-8, so the malformed rows write
// their text by hand. A null args is written as "args":null, not left out.
std::string envelope(const std::string& cmd, const json& args, const std::string& url, bool top) {
    return json{{"cmd", cmd}, {"args", args}, {"frame", {{"url", url}, {"top", top}}}}.dump();
}

// Errors reach the page as a JSON string, so the expected text needs its quotes and escapes too.
std::string refusal(const std::string& text) { return json(text).dump(); }

// The arrays sit inside the envelope object, which is itself one level: nested_args(2) has args
// [[]] and a total depth of 3. That is why the rows pass kMaxJsonDepth - 1 to land on the limit
// and kMaxJsonDepth to go one past it.
std::string nested_args(std::size_t depth) {
    return R"({"cmd":"echo","frame":{"url":"zarn://localhost/","top":true},"args":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

struct EnvelopeCase {
    // Becomes part of the test's name, so it must be unique in its suite and made of letters and
    // digits.
    const char* name;
    std::string text;
    bool ok;
    std::string answer;  // JSON text of the answer
};

class MalformedEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(MalformedEnvelope, IsAnsweredOnceWithItsError) {
    const EnvelopeCase& c = GetParam();
    const Answer answer = deliver_one({c.text, std::nullopt});
    // Catches a lost reply as well as a doubled one; the two checks below could not tell a
    // repeated answer from a single one.
    EXPECT_EQ(answer.answers, 1);
    EXPECT_EQ(answer.ok, c.ok);
    // Compared as text, so spacing and member order in the expected JSON matter.
    EXPECT_EQ(answer.json, c.answer);
}

// A valid "frame" member without outer braces, spliced into rows whose defect lies elsewhere so
// that the frame is not what fails them.
const std::string kFrame = R"("frame":{"url":"zarn://localhost/","top":true})";

std::string invalid(const std::string& detail) { return refusal("invalid bridge message: " + detail); }

// Raw invalid UTF-8 rejects the whole message even inside the arguments, whereas an escaped lone
// surrogate is accepted and replaced. BracketsInsideStrings starts its text with an escaped quote:
// a depth count that took it for the end of the string would go on to count the thousand brackets.
// NestedVeryDeeply has to come back as an ordinary refusal, whatever the depth of the input.
INSTANTIATE_TEST_SUITE_P(
    Bridge, MalformedEnvelope,
    ::testing::Values(
        EnvelopeCase{"Empty", "", false, invalid("message is not valid JSON")},
        EnvelopeCase{"NotJson", "greet", false, invalid("message is not valid JSON")},
        EnvelopeCase{"TrailingText", "{\"cmd\":\"echo\"," + kFrame + "} x", false,
                     invalid("message is not valid JSON")},
        EnvelopeCase{"InvalidUtf8InCommand", "{\"cmd\":\"ec\xffho\"," + kFrame + "}", false,
                     invalid("message is not valid JSON")},
        EnvelopeCase{"InvalidUtf8InArguments", "{\"cmd\":\"echo\",\"args\":{\"a\":\"\xc3\x28\"}," + kFrame + "}", false,
                     invalid("message is not valid JSON")},
        // Lone surrogates from script strings become U+FFFD, as in any
        // conversion of a script string to Unicode text.
        EnvelopeCase{"LoneSurrogateEscape", "{\"cmd\":\"echo\",\"args\":\"\\ud800\"," + kFrame + "}", true,
                     "\"\xEF\xBF\xBD\""},
        EnvelopeCase{"SurrogatePairEscape", "{\"cmd\":\"echo\",\"args\":\"\\ud83d\\ude00\"," + kFrame + "}", true,
                     "\"\xF0\x9F\x98\x80\""},
        EnvelopeCase{"AnArray", "[\"echo\"]", false, invalid("message is not an object")},
        EnvelopeCase{"AString", "\"echo\"", false, invalid("message is not an object")},
        EnvelopeCase{"NoCommand", "{" + kFrame + "}", false, invalid("message has no command")},
        EnvelopeCase{"CommandNotAString", "{\"cmd\":5," + kFrame + "}", false, invalid("message has no command")},
        EnvelopeCase{"NoFrame", "{\"cmd\":\"echo\"}", false, invalid("message has no frame")},
        EnvelopeCase{"FrameNotAnObject", "{\"cmd\":\"echo\",\"frame\":\"zarn://localhost/\"}", false,
                     invalid("message has no frame")},
        EnvelopeCase{"FrameWithoutUrl", "{\"cmd\":\"echo\",\"frame\":{\"top\":true}}", false,
                     invalid("message frame is malformed")},
        EnvelopeCase{"FrameUrlNotAString", "{\"cmd\":\"echo\",\"frame\":{\"url\":1,\"top\":true}}", false,
                     invalid("message frame is malformed")},
        EnvelopeCase{"FrameWithoutTop", "{\"cmd\":\"echo\",\"frame\":{\"url\":\"zarn://localhost/\"}}", false,
                     invalid("message frame is malformed")},
        EnvelopeCase{"FrameTopNotABoolean",
                     "{\"cmd\":\"echo\",\"frame\":{\"url\":\"zarn://localhost/\",\"top\":\"yes\"}}", false,
                     invalid("message frame is malformed")},
        EnvelopeCase{"NestedAtTheLimit", nested_args(bridge::kMaxJsonDepth - 1), true,
                     std::string(bridge::kMaxJsonDepth - 1, '[') + std::string(bridge::kMaxJsonDepth - 1, ']')},
        EnvelopeCase{"NestedPastTheLimit", nested_args(bridge::kMaxJsonDepth), false,
                     invalid("message nested too deeply")},
        EnvelopeCase{"NestedVeryDeeply", nested_args(100000), false, invalid("message nested too deeply")},
        EnvelopeCase{"BracketsInsideStrings",
                     "{\"cmd\":\"echo\",\"args\":\"\\\"" + std::string(1000, '[') + "\"," + kFrame + "}", true,
                     json("\"" + std::string(1000, '[')).dump()},
        EnvelopeCase{"NoArguments", "{\"cmd\":\"echo\"," + kFrame + "}", true, "null"}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& test) { return std::string(test.param.name); });

// Kept out of the table above so the large text is built only when it runs.
TEST(BridgeEnvelope, LargerThanTheLimitIsRefusedUnread) {
    // The argument alone is as long as the limit, so its quotes and the other members push the
    // envelope past it. The text is otherwise valid JSON, which leaves size as the only ground for
    // refusal.
    std::string text =
        "{\"cmd\":\"echo\",\"args\":\"" + std::string(bridge::kMaxEnvelopeBytes, 'a') + "\"," + kFrame + "}";
    const Answer answer = deliver_one({std::move(text), std::nullopt});
    EXPECT_EQ(answer.answers, 1);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.json, invalid("message too large"));
}

// The page address and the top flag are written into the envelope's frame member; together with
// the command they decide whether the call is admitted.
struct FrameCase {
    const char* name;
    std::string command;
    json args;
    std::string page;
    bool top;
    bool ok;
    std::string answer;
};

class FrameCall : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameCall, IsAdmittedOnlyFromTheTopFrame) {
    const FrameCase& c = GetParam();
    const Answer answer = deliver_one({envelope(c.command, c.args, c.page, c.top), std::nullopt});
    EXPECT_EQ(answer.answers, 1);
    EXPECT_EQ(answer.ok, c.ok);
    EXPECT_EQ(answer.json, c.answer);
}

std::string not_allowed(const std::string& command) { return refusal("Command " + command + " not allowed by ACL"); }

const std::string kLocal = "zarn://localhost/index.html";
// Carries a query and a fragment, which must not keep the address from matching its grant.
const std::string kHosted = "https://app.zarn.to/feed?x=1#top";
const std::string kStranger = "https://stranger.example/";

// From the top frame, program commands are open even to kStranger, while plugin:window|title needs
// a grant for the page: kHosted has one, kStranger does not. Calls from inner frames are refused
// before the command is looked up, so "foo" gives "not allowed" there and "not found" from the
// top. The channel fetch from kStranger's top frame passes the permission check and fails only
// because no data is waiting.
INSTANTIATE_TEST_SUITE_P(
    Bridge, FrameCall,
    ::testing::Values(
        FrameCase{"ProgramCommandFromLocalTop", "echo", {{"a", 1}}, kLocal, true, true, R"({"a":1})"},
        FrameCase{"ProgramCommandFromStrangerTop", "echo", {{"a", 1}}, kStranger, true, true, R"({"a":1})"},
        FrameCase{"ProgramCommandFromLocalFrame", "echo", {{"a", 1}}, kLocal, false, false, not_allowed("echo")},
        FrameCase{"ProgramCommandFromHostedFrame", "echo", {{"a", 1}}, kHosted, false, false, not_allowed("echo")},
        FrameCase{"UnknownProgramCommandFromTop", "foo", nullptr, kLocal, true, false,
                  refusal("Command foo not found")},
        FrameCase{"UnknownProgramCommandFromFrame", "foo", nullptr, kLocal, false, false, not_allowed("foo")},
        FrameCase{"GrantedServiceCommandFromHostedTop", "plugin:window|title", nullptr, kHosted, true, true,
                  R"("Zarn")"},
        FrameCase{"GrantedServiceCommandFromHostedFrame", "plugin:window|title", nullptr, kHosted, false, false,
                  not_allowed("plugin:window|title")},
        FrameCase{"GrantedServiceCommandFromStrangerTop", "plugin:window|title", nullptr, kStranger, true, false,
                  not_allowed("plugin:window|title")},
        FrameCase{"ChannelFetchFromTop",
                  "plugin:__zarn_channel|fetch",
                  {{"id", 1}},
                  kStranger,
                  true,
                  false,
                  refusal("no channel data is pending")},
        FrameCase{"ChannelFetchFromFrame",
                  "plugin:__zarn_channel|fetch",
                  {{"id", 1}},
                  kLocal,
                  false,
                  false,
                  not_allowed("plugin:__zarn_channel|fetch")}),
    [](const ::testing::TestParamInfo<FrameCase>& test) { return std::string(test.param.name); });

TEST(BridgePayload, TravelsInPlaceOfTheArguments) {
    // The envelope carries arguments as well, so an answer of {"bytes":4} shows that the handler
    // received the payload instead. The bytes include a NUL and are not valid UTF-8; the full
    // count shows they were neither cut short nor treated as text.
    platform::BridgeMessage message{envelope("echo", {{"ignored", true}}, kLocal, true),
                                    std::vector<std::uint8_t>{0xff, 0x00, 0xc3, 0x28}};
    const Answer answer = deliver_one(std::move(message));
    EXPECT_EQ(answer.answers, 1);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.json, R"({"bytes":4})");
}

TEST(BridgePayload, DoesNotRescueAMalformedEnvelope) {
    // The payload is usable but the envelope has no frame. Were the payload enough, the answer
    // would be {"bytes":16}.
    const Answer answer = deliver_one({"{\"cmd\":\"echo\"}", std::vector<std::uint8_t>(16, 1)});
    EXPECT_EQ(answer.answers, 1);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.json, invalid("message has no frame"));
}

TEST(BridgeDispatch, KeepsAnsweringAfterMalformedMessages) {
    std::vector<platform::BridgeMessage> messages;
    messages.push_back({"", std::nullopt});
    messages.push_back({nested_args(100000), std::nullopt});
    // The one valid message comes last, so its answer shows that the two refusals before it did
    // not stop the dispatcher. Its argument is a plain string, which echo returns unchanged.
    messages.push_back({envelope("echo", "after", kLocal, true), std::nullopt});
    const std::vector<Answer> answers = deliver(std::move(messages));
    // Must be fatal, because answers[2] is read below and does not exist if deliver came back
    // empty.
    ASSERT_EQ(answers.size(), 3u);
    for (const Answer& answer : answers) EXPECT_EQ(answer.answers, 1);
    EXPECT_TRUE(answers[2].ok);
    EXPECT_EQ(answers[2].json, R"("after")");
}

}  // namespace
}  // namespace zarn::app
