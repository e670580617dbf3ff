// The main window's close handler as the program installs it, with the
// real window-state service writing into a temporary directory: a close
// saves, is cancelled and hides the window; nothing else hides it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "services/window_state/file/state_file_format.h"
#include "tests/unit/desktop/program_harness.h"

namespace zarn::desktop {
namespace {

using ::testing::Contains;
using ::testing::Not;
using testing::ProgramHarness;
using testing::read_text;

TEST(CloseHandler, ACloseSavesTheVisibleWindowThenKeepsItAliveAndHidden) {
    ProgramHarness h;
    h.run([&] {
        ASSERT_FALSE(read_text(h.state_file()).has_value());
        bool prevented = false;
        h.fake().emit(platform::CloseRequested(prevented));

        auto records = services::parse_state_file(read_text(h.state_file()).value_or(""));
        ASSERT_TRUE(records.ok()) << records.error().message;
        EXPECT_TRUE(records->at("main").visible) << "saved before it was hidden";
        EXPECT_TRUE(prevented);
        EXPECT_FALSE(h.fake().state().visible);
        EXPECT_NE(h.app().get_window("main"), nullptr);
    });
    EXPECT_THAT(h.platform().log(), Not(Contains(::testing::StartsWith("exit")))) << "nothing ended the loop";
}

TEST(CloseHandler, AFailedSaveOrHideStillCancelsTheClose) {
    struct Case {
        const char* what;
        std::function<void(ProgramHarness&)> break_it;
        bool hidden;
    };
    const Case cases[] = {
        {"state directory under a regular file",
         [](ProgramHarness& h) {
             std::ofstream(h.temp_dir().path() + "/plain") << "x";
             h.set_config_home(h.temp_dir().path() + "/plain");
         },
         true},
        {"hide fails", [](ProgramHarness& h) { h.fake().fail("hide"); }, false},
    };
    for (const auto& c : cases) {
        ProgramHarness h;
        h.run([&] {
            c.break_it(h);
            bool prevented = false;
            h.fake().emit(platform::CloseRequested(prevented));
            EXPECT_TRUE(prevented) << c.what;
            EXPECT_EQ(h.fake().state().visible, !c.hidden) << c.what;
        });
    }
}

TEST(CloseHandler, OtherWindowEventsNeitherHideNorSave) {
    const platform::WindowEvent events[] = {
        platform::Moved{{40, 50}},
        platform::Resized{{800, 600}},
        platform::Focused{true},
        platform::Focused{false},
        platform::ScaleFactorChanged{2.0, {2560, 1600}},
        platform::ThemeChanged{platform::Theme::Dark},
        platform::DragDrop{platform::DragDropStage::Drop, {"/tmp/a.txt"}, 10, 10},
    };
    ProgramHarness h;
    h.run([&] {
        for (const auto& event : events) {
            h.fake().emit(event);
            EXPECT_TRUE(h.fake().state().visible) << "event #" << event.index();
        }
        EXPECT_THAT(h.platform().log(), Not(Contains("hide main")));
        EXPECT_FALSE(read_text(h.state_file()).has_value());
    });
}

// Without a session bus the program is not the single instance: a later
// launch starts a process of its own, and a hidden window could never be
// shown again. The close ends the program instead, as Quit does: the page
// may ask to stay first, then the exit path runs.
TEST(CloseHandler, WhenNothingCouldReopenTheWindowACloseQuitsInsteadOfHiding) {
    ProgramHarness h;
    h.platform().set_single_instance(false);
    ::testing::internal::CaptureStderr();
    const int status = h.run([&] {
        bool prevented = false;
        h.fake().emit(platform::CloseRequested(prevented));
        EXPECT_TRUE(prevented) << "the exit path, not the window's destruction, ends it";
        EXPECT_TRUE(h.fake().state().visible);
    });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_THAT(h.platform().log(), Contains("quit"));
    EXPECT_THAT(h.platform().log(), Contains("exit 0"));
    EXPECT_THAT(h.platform().log(), Not(Contains("hide main")));
    auto records = services::parse_state_file(read_text(h.state_file()).value_or(""));
    ASSERT_TRUE(records.ok()) << records.error().message;
    EXPECT_TRUE(records->at("main").visible);
    EXPECT_EQ(said,
              "Could not register as the single instance (no usable session bus): another launch starts another "
              "process, and closing the window quits this one\n")
        << "said once, at start";
}

TEST(CloseHandler, AsTheSingleInstanceNothingIsSaidAtStart) {
    ProgramHarness h;
    ::testing::internal::CaptureStderr();
    h.run([] {});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace zarn::desktop
