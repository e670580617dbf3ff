// Saving: the bytes the file receives, what a save captures and what it
// writes back untouched, the exit save, and saves that fail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "services/window_state/file/state_file_format.h"
#include "tests/unit/window_state/file_size_limit.h"
#include "tests/unit/window_state/window_state_harness.h"

namespace zarn::services {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::snapshot;
using testing::TempDir;
using testing::WindowStateHarness;

// Saves run in two ways here: by a direct save_states call inside the run callback, whose result
// can be checked, and by the exit save, whose outcome shows in the file once run has returned. A
// save captures the open window into its record, then writes the records of all labels, including
// those read from the file at the start. The tests change the fake window or the place the file
// goes to, then compare the bytes, the parsed records or the directory's entries. A failed save
// has to leave the previous file as it was.
TEST(WindowStateSave, WritesEveryOpenWindowInTheExactLayout) {
    WindowStateHarness h;
    h.run([&] {
        h.fake().state().inner_size = {2560, 1600};
        // The event shifts the starting 5, 7 into prev_x and prev_y. The fake's position is then
        // set to match, because the save reads the window itself and should find the place the
        // event reported.
        h.fake().emit(platform::Moved{{-20, 30}});
        h.fake().state().position = {-20, 30};
        ASSERT_TRUE(h.service().save_states(SnapshotAspects::all()).ok());
        EXPECT_EQ(h.read_file(),
                  "{\n"
                  "  \"main\": {\n"
                  "    \"width\": 2560,\n"
                  "    \"height\": 1600,\n"
                  "    \"x\": -20,\n"
                  "    \"y\": 30,\n"
                  "    \"prev_x\": 5,\n"
                  "    \"prev_y\": 7,\n"
                  "    \"maximized\": false,\n"
                  "    \"visible\": true,\n"
                  "    \"decorated\": true,\n"
                  "    \"fullscreen\": false\n"
                  "  }\n"
                  "}");
    });
    // Checked after the exit save as well, so neither save has left a temporary file beside the
    // real one.
    EXPECT_THAT(TempDir::entries(h.app_dir()), ElementsAre(".window-state.json"));
}

TEST(WindowStateSave, RecordsOfOtherLabelsGoBackUnchangedAndOtherKeysAreDropped) {
    WindowStateHarness h;
    h.write_file(R"({
        "main": {"width": 900, "height": 600, "x": 10, "y": 20, "prev_x": 0, "prev_y": 0, "zoom": 2,
                 "maximized": false, "visible": true, "decorated": true, "fullscreen": false},
        "settings": [640, 480, -3000, 40, 1, 2, true, false, false, true]})");
    // No callback is needed: the file is read at the start and rewritten by the exit save.
    h.run();
    auto written = h.read_file();
    ASSERT_TRUE(written.has_value());
    EXPECT_THAT(*written, ::testing::Not(HasSubstr("zoom")));
    auto records = parse_state_file(*written);
    ASSERT_TRUE(records.ok()) << records.error().message;
    // No window has this label, so nothing is captured for it. It was read from the array form,
    // whose order is width, height, x, y, prev_x, prev_y, maximized, visible, decorated,
    // fullscreen.
    EXPECT_EQ(records->at("settings"), snapshot(640, 480, -3000, 40, 1, 2, true, false, false, true));
    EXPECT_EQ(records->at("main"), snapshot(900, 600, 10, 20, 0, 0, false, true, true, false));
}

TEST(WindowStateSave, ExitSavesAHiddenWindowAsNotVisible) {
    WindowStateHarness h;
    h.run([&] {
        ASSERT_TRUE(h.app().get_window("main")->hide().ok());
        EXPECT_FALSE(h.read_file().has_value()) << "nothing is written before the exit";
    });
    auto records = parse_state_file(h.read_file().value_or(""));
    ASSERT_TRUE(records.ok());
    EXPECT_FALSE(records->at("main").visible);
}

TEST(WindowStateSave, FailuresReturnTheUnderlyingMessageAndKeepTheOldFile) {
    const std::string old_file =
        write_state_file({{"main", snapshot(900, 600, 10, 20, 0, 0, false, true, true, false)}});
    struct Case {
        const char* what;
        // Called once the program is running, after the good file has been read, and not undone.
        // The exit save therefore meets the same fault.
        std::function<void(WindowStateHarness&)> break_it;
        std::string message;  // a part of the error
    };
    const Case cases[] = {
        {"no configuration directory", [](WindowStateHarness& h) { h.set_config_home(""); },
         "could not find the user's configuration directory"},
        {"configuration directory under a regular file",
         [](WindowStateHarness& h) {
             // The temporary stream closes at the end of this statement, so the file exists before
             // a directory is wanted beneath it.
             std::ofstream(h.temp_dir().path() + "/plain") << "x";
             h.set_config_home(h.temp_dir().path() + "/plain");
         },
         "/plain/to.zarn.test"},
        {"a capture fails", [](WindowStateHarness& h) { h.fake().fail("is_visible"); }, "is_visible failed"},
    };
    for (const auto& c : cases) {
        WindowStateHarness h;
        h.write_file(old_file);
        h.run([&] {
            c.break_it(h);
            auto saved = h.service().save_states(SnapshotAspects::all());
            ASSERT_FALSE(saved.ok()) << c.what;
            EXPECT_THAT(saved.error().message, HasSubstr(c.message)) << c.what;
            // read_file still looks where write_file put the old file, even after the
            // configuration directory was changed.
            EXPECT_EQ(h.read_file(), old_file) << c.what;
        });
        EXPECT_EQ(h.read_file(), old_file) << c.what << ": the exit save failed the same way";
    }
}

TEST(WindowStateSave, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    WindowStateHarness h;
    h.write_file("{}");
    h.run([&] {
        // 64 bytes hold the old "{}" but not one record, so the write breaks off partway. The
        // limit ends with the callback, and the exit save is not held to it.
        testing::FileSizeLimit limit(64);
        auto saved = h.service().save_states(SnapshotAspects::all());
        ASSERT_FALSE(saved.ok());
        EXPECT_THAT(saved.error().message, HasSubstr("File too large"));
        EXPECT_EQ(h.read_file(), "{}");
        EXPECT_THAT(TempDir::entries(h.app_dir()), ElementsAre(".window-state.json"));
    });
}

TEST(WindowStateSave, CreatesTheConfigurationDirectories) {
    WindowStateHarness h;
    // Neither level exists yet, and the trailing slash must not upset the path that is built from
    // it.
    h.set_config_home(h.temp_dir().path() + "/deep/er/config/");
    h.run();
    auto written = parse_state_file(
        WindowStateHarness::read_text(h.temp_dir().path() + "/deep/er/config/to.zarn.test/.window-state.json")
            .value_or(""));
    EXPECT_TRUE(written.ok());
}

}  // namespace
}  // namespace zarn::services
