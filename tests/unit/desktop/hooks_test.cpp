// The program's set-up hook and run-event hook on the fake backend: the
// redirect to the hosted application, when the close handler starts to
// act, the fatal stops of a failed set-up, and re-open.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/src/lib/hooks.h"
#include "tests/unit/desktop/program_harness.h"

namespace zarn::desktop {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ProgramHarness;
using testing::SetupHookChoice;

// A fatal stop writes its message as the only line on standard error.
auto one_line_saying(const std::string& text) {
    // MatchesRegex has to match the whole output, and the class before the final newline excludes
    // newlines, so a second line fails. HasSubstr takes the text literally, so dots or brackets in
    // it need no escaping.
    return ::testing::AllOf(HasSubstr(text), ::testing::MatchesRegex("[^\n]*\n"));
}

TEST(SetupHook, SendsTheMainWindowToTheHostedAppAddressAsGiven) {
    ProgramHarness h;
    h.run([&] {
        // ElementsAre also demands that this is the only script so far: a second redirect would
        // fail as well.
        EXPECT_THAT(h.fake().evaluated_scripts(), ElementsAre("window.location.replace('https://app.example:8443');"));
    });
}

TEST(SetupHook, TheCloseHandlerActsFromTheLoopsNextTurn) {
    ProgramHarness h;
    // The second callback runs first, inside the ready event, and the first one runs on a later
    // turn. The same close request is therefore ignored at first and cancelled afterwards.
    h.run(
        [&] {
            bool prevented = false;
            h.fake().emit(platform::CloseRequested(prevented));
            EXPECT_TRUE(prevented);
            EXPECT_FALSE(h.fake().state().visible);
        },
        [&] {
            bool prevented = false;
            h.fake().emit(platform::CloseRequested(prevented));
            EXPECT_FALSE(prevented) << "registered, not yet in effect";
            EXPECT_TRUE(h.fake().state().visible);
        });
}

using SetupHookDeathTest = ::testing::Test;

TEST_F(SetupHookDeathTest, ARedirectThatCannotBeDeliveredStopsTheProgram) {
    ProgramHarness h;
    // The failure can only be set between the creation of the window and the set-up hook: before
    // run() there is no window, and fake() would throw.
    h.before_setup_hook([&] { h.fake().fail("evaluate_script"); });
    // The statement runs in a child process, so exit code 101 ends that process and not the test
    // program.
    EXPECT_EXIT(h.run({}), ::testing::ExitedWithCode(101),
                one_line_saying("Failed to setup app: error encountered during setup hook: evaluate_script failed"));
}

TEST_F(SetupHookDeathTest, NoMainWindowStopsTheProgram) {
    // With "settings" as the only window, the hook's need for "main" cannot be met, and the
    // message has to name that label in quotes.
    ProgramHarness h({"settings"});
    EXPECT_EXIT(h.run({}), ::testing::ExitedWithCode(101), one_line_saying("\"main\""));
}

TEST(RunEventHook, ReopenShowsAndFocusesTheMainWindowWhetherHiddenOrNot) {
    ProgramHarness h;
    h.run([&] {
        ASSERT_TRUE(h.app().get_window("main")->hide().ok());
        // Marked after the hide, so that the hide call is not among the logged calls compared
        // below.
        std::size_t mark = h.platform().log().size();
        h.platform().loop().on_reopen(false);
        EXPECT_THAT(h.log_since(mark), ElementsAre("show main", "focus main"));
        EXPECT_TRUE(h.fake().state().visible);
        EXPECT_TRUE(h.fake().state().focused);

        // A new mark leaves out the first re-open; the window is already visible now, yet the same
        // two calls are expected.
        mark = h.platform().log().size();
        h.platform().loop().on_reopen(true);
        EXPECT_THAT(h.log_since(mark), ElementsAre("show main", "focus main"));
    });
}

TEST(RunEventHook, ReopenWithoutAMainWindowDoesNothing) {
    // The set-up hook is left out because it would stop the program when there is no "main"
    // window.
    ProgramHarness h({"settings"}, SetupHookChoice::LeftOut);
    h.run([&] {
        // Hidden first, so that a re-open that wrongly showed some other window would be noticed.
        ASSERT_TRUE(h.app().get_window("settings")->hide().ok());
        std::size_t mark = h.platform().log().size();
        h.platform().loop().on_reopen(false);
        EXPECT_THAT(h.log_since(mark), IsEmpty());
        EXPECT_FALSE(h.fake("settings").state().visible);
    });
}

TEST(RunEventHook, EventsOtherThanReopenChangeNothing) {
    struct Case {
        const char* what;
        app::RunEvent event;
    };
    const Case cases[] = {
        {"ready", app::ReadyEvent{}},
        {"exit requested", app::ExitRequestedEvent{0}},
        {"exit", app::ExitEvent{0}},
        {"menu", app::MenuEvent{"reload"}},
        {"opened", app::OpenedEvent{{"https://app.example/"}}},
        {"resumed", app::ResumedEvent{}},
    };
    ProgramHarness h;
    h.run([&] {
        // A hidden window makes an unwanted show visible in the state as well as in the log.
        ASSERT_TRUE(h.app().get_window("main")->hide().ok());
        for (const auto& c : cases) {
            std::size_t mark = h.platform().log().size();
            // Handing the event to the hook directly keeps the loop out of it, so the exit events
            // do not end the run halfway through the table.
            run_event_hook(h.app(), c.event);
            EXPECT_THAT(h.log_since(mark), IsEmpty()) << c.what;
            EXPECT_FALSE(h.fake().state().visible) << c.what;
        }
    });
}

}  // namespace
}  // namespace zarn::desktop
