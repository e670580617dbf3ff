// The target-label check: a window or webview command that names a window
// by "label" must be allowed for that window by the grants that admitted
// the call, not only for the calling window. Two windows, "main" and
// "other"; the table grants the commands to windows matching "main*".

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/app/two_window_session.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// One call from `caller` and its expected outcome. `answer` is the command's result when `ok` is
// true and the refusal text otherwise.
struct LabelCase {
    const char* name;
    std::string caller;
    std::string command;
    json args;
    bool ok;
    json answer;
};

// Carries the parameter type only; each case builds its own application.
class TargetLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TargetLabel, IsCheckedAgainstTheGrants) {
    const LabelCase& c = GetParam();
    // Lives outside the session because the session ends with the run. `call` returns a copy, so
    // the checks after the run read valid data.
    testing::ReplyRecord record;
    ASSERT_TRUE(testing::run_two_window_session(
        [&](testing::TwoWindowSession& session) { record = session.call(c.caller, c.command, c.args); }));
    // Checked first: a call that got no answer, or two, is wrong whatever the text says.
    EXPECT_EQ(record.answers, 1);
    EXPECT_EQ(record.ok, c.ok);
    EXPECT_EQ(json::parse(record.json), c.answer);
}

// The refusal of a target window ends in its label, while the refusal of a caller stops after
// "ACL". The two texts show which of the two checks turned a call down.
std::string for_window(const std::string& command, const std::string& label) {
    return "Command " + command + " not allowed by ACL for window " + label;
}

// The default size of a window, as the session's description sets none.
const json kMainSize = {{"width", 800}, {"height", 600}};

// The grants are checked before the window is looked up. "nowhere" does not match "main*" and gets
// the same refusal as the existing "other", so the answer does not tell whether such a window
// exists. "main-2" matches, passes the check and only then fails with "window not found". A
// missing or null label falls back to the caller, but a number is an argument error and is not
// treated as missing.
INSTANTIATE_TEST_SUITE_P(
    WindowService, TargetLabel,
    ::testing::Values(
        LabelCase{"NoLabelMeansTheCaller", "main", "plugin:window|title", json::object(), true, "Main"},
        LabelCase{"NullLabelMeansTheCaller", "main", "plugin:window|title", {{"label", nullptr}}, true, "Main"},
        LabelCase{"TheCallersOwnLabel", "main", "plugin:window|title", {{"label", "main"}}, true, "Main"},
        LabelCase{"AWindowTheGrantsDoNotCover",
                  "main",
                  "plugin:window|title",
                  {{"label", "other"}},
                  false,
                  for_window("plugin:window|title", "other")},
        LabelCase{"AnUnknownLabelTheGrantsDoNotCover",
                  "main",
                  "plugin:window|title",
                  {{"label", "nowhere"}},
                  false,
                  for_window("plugin:window|title", "nowhere")},
        LabelCase{"AnUnknownLabelTheGrantsCover",
                  "main",
                  "plugin:window|title",
                  {{"label", "main-2"}},
                  false,
                  "window not found"},
        LabelCase{"ALabelThatIsNotAString",
                  "main",
                  "plugin:window|title",
                  {{"label", 5}},
                  false,
                  "invalid args `label` for command `title`: invalid type: integer `5`, expected a string"},
        LabelCase{"AChangeToAnotherWindow",
                  "main",
                  "plugin:window|internal_toggle_maximize",
                  {{"label", "other"}},
                  false,
                  for_window("plugin:window|internal_toggle_maximize", "other")},
        LabelCase{"AWebViewTheGrantsDoNotCover",
                  "main",
                  "plugin:webview|webview_size",
                  {{"label", "other"}},
                  false,
                  for_window("plugin:webview|webview_size", "other")},
        LabelCase{"TheCallersOwnWebView", "main", "plugin:webview|webview_size", {{"label", "main"}}, true, kMainSize},
        LabelCase{"TheInspectorOfAnotherWebView",
                  "main",
                  "plugin:webview|internal_toggle_devtools",
                  {{"label", "other"}},
                  false,
                  for_window("plugin:webview|internal_toggle_devtools", "other")},
        // A caller the grants do not cover is refused before any label is read.
        LabelCase{"ACallerOutsideTheGrants", "other", "plugin:window|title", json::object(), false,
                  "Command plugin:window|title not allowed by ACL"},
        LabelCase{"ACallerOutsideTheGrantsNamingACoveredWindow",
                  "other",
                  "plugin:window|title",
                  {{"label", "main"}},
                  false,
                  "Command plugin:window|title not allowed by ACL"}),
    [](const ::testing::TestParamInfo<LabelCase>& test) { return std::string(test.param.name); });

// A refusal must come before the command acts. The parameterised cases check the answers, so they
// are ignored here, and the state of "other" shows that neither command had an effect.
TEST(TargetLabelCheck, LeavesARefusedWindowAsItWas) {
    ASSERT_TRUE(testing::run_two_window_session([](testing::TwoWindowSession& session) {
        session.call("main", "plugin:window|internal_toggle_maximize", {{"label", "other"}});
        session.call("main", "plugin:webview|internal_toggle_devtools", {{"label", "other"}});
        EXPECT_FALSE(session.window("other").state().maximized);
        EXPECT_FALSE(session.window("other").state().devtools_open);
    }));
}

}  // namespace
}  // namespace zarn::app
