// Restoring a window at creation: monitors and the corner rule, maximized
// records, flags, first runs and empty records, and the settings that keep
// a window from being restored or tracked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/window_state/file/state_file_format.h"
#include "tests/unit/window_state/window_state_harness.h"

namespace zarn::services {
namespace {

using platform::Monitor;
using platform::PhysicalPosition;
using platform::PhysicalSize;
using testing::snapshot;
using testing::WindowStateHarness;

// Each test writes a state file through a harness, runs the program on it and compares the fake
// window's state inside the run callback; the platform's call log and the file left by the exit
// save are read after the run. The file, the settings and the monitors have to be in place before
// run, because the window is restored as it is created. Most saved values differ from the window's
// own start, 1280 by 800 at (5, 7), so a restore that did not happen shows.
const Monitor kLeft{"left", {0, 0}, {1920, 1080}, 1.0};
// Spans x 1920 to 4479 and y -200 to 1239, so it shares an edge with kLeft and reaches above it.
// Saved positions are physical pixels and go back unscaled, whatever the scale of 2 here.
const Monitor kRight{"right", {1920, -200}, {2560, 1440}, 2.0};

std::string file_with(const WindowSnapshot& main) { return write_state_file({{"main", main}}); }

// Compares whole entries, so "show main" is not found inside a longer entry.
long count(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

TEST(WindowRestore, PositionIsRestoredOnlyWhenACornerIsOnAConnectedMonitor) {
    // The window is created at (5, 7); that is where it stays when the
    // saved rectangle is on no monitor.
    const PhysicalPosition created{5, 7};
    // The bottom-right corner is x + width, y + height with nothing subtracted: -500 + 500 = 0
    // lands on kLeft's first pixel and counts, while -800 + 799 = -1 stays outside. A monitor's
    // right and bottom edges do not belong to it: kLeft's last column is 1919, so a window at x =
    // 1920 misses it.
    struct Case {
        const char* what;
        std::vector<Monitor> monitors;
        std::int32_t x, y;
        std::uint32_t width, height;
        PhysicalPosition expected;
    };
    // The second-monitor case and the unplugged case save the same rectangle, so the result turns
    // on kRight being listed. In the case above kRight the window ends at y -1000 + 600 = -400,
    // short of that monitor's top at -200.
    const Case cases[] = {
        {"no monitors", {}, 100, 100, 800, 600, created},
        {"inside the one monitor", {kLeft}, 100, 120, 800, 600, {100, 120}},
        {"only the bottom-right corner is inside", {kLeft}, -500, -400, 501, 401, {-500, -400}},
        {"bottom-right corner exactly on the top-left pixel", {kLeft}, -500, -400, 500, 400, {-500, -400}},
        {"left edge on the monitor's right edge", {kLeft}, 1920, 100, 800, 600, created},
        {"top edge on the monitor's bottom edge", {kLeft}, 100, 1080, 800, 600, created},
        {"right edge touches the left edge from outside", {kLeft}, -800, 100, 799, 600, created},
        {"on the second monitor", {kLeft, kRight}, 2500, -100, 800, 600, {2500, -100}},
        {"across both monitors", {kLeft, kRight}, 1500, 100, 800, 600, {1500, 100}},
        {"unplugged monitor", {kLeft}, 2500, -100, 800, 600, created},
        {"above the second monitor", {kLeft, kRight}, 2500, -1000, 800, 600, created},
    };
    for (const auto& c : cases) {
        WindowStateHarness h;
        // Set before run, since the restore at creation already asks for the monitors.
        h.platform().monitor_list() = c.monitors;
        h.write_file(file_with(snapshot(c.width, c.height, c.x, c.y, 0, 0, false, true, true, false)));
        h.run([&] {
            EXPECT_EQ(h.fake().state().position, c.expected) << c.what;
            // Size is restored whether or not the position was.
            EXPECT_EQ(h.fake().state().inner_size, (PhysicalSize{c.width, c.height})) << c.what;
        });
    }
}

TEST(WindowRestore, MaximizedRecordGoesBackToItsPlaceBeforeMaximizingThenMaximizes) {
    WindowStateHarness h;
    // For a maximized record x and y are the maximized frame's, here 0, 0, and prev_x and prev_y
    // the place before maximizing. The restore has to move the window to 300, 200, or
    // un-maximizing would leave it at the frame's corner.
    h.write_file(file_with(snapshot(1000, 700, 0, 0, 300, 200, true, true, true, false)));
    h.run([&] {
        const auto& state = h.fake().state();
        EXPECT_EQ(state.position, (PhysicalPosition{300, 200}));
        EXPECT_EQ(state.inner_size, (PhysicalSize{1000, 700}));
        EXPECT_TRUE(state.maximized);
    });
}

TEST(WindowRestore, FlagsAreAppliedAsSavedAndAFalseMaximizedDoesNotUnmaximize) {
    auto definition = testing::main_window_definition();
    // The record says not maximized, so the definition is the one source of the flag; finding it
    // still set after the restore shows that a saved false is skipped, unlike a saved false for
    // decorated.
    definition.maximized = true;
    WindowStateHarness h({}, {definition});
    h.write_file(file_with(snapshot(900, 600, 10, 10, 0, 0, false, true, false, true)));
    h.run([&] {
        const auto& state = h.fake().state();
        EXPECT_FALSE(state.decorated);
        EXPECT_TRUE(state.fullscreen);
        EXPECT_TRUE(state.maximized);
    });
}

TEST(WindowRestore, ShowsAndFocusesOnlyWhenTheRecordSaysVisible) {
    // A window created hidden and unfocused, so every show and focus in the
    // log is the service's.
    auto hidden = testing::main_window_definition();
    hidden.visible = false;
    hidden.focus = false;
    for (bool visible : {true, false}) {
        WindowStateHarness h({}, {hidden});
        h.write_file(file_with(snapshot(900, 600, 10, 10, 0, 0, false, visible, true, false)));
        h.run([&] { EXPECT_EQ(h.fake().state().visible, visible); });
        // Read after run has returned, so a show made as late as the exit would be counted too.
        EXPECT_EQ(count(h.platform().log(), "show main"), visible ? 1 : 0);
        EXPECT_EQ(count(h.platform().log(), "focus main"), visible ? 1 : 0);
    }
    // The program's own window is created visible: a record that says
    // hidden leaves it to the window shell to show it, once, and the
    // service never hides it.
    WindowStateHarness h;
    h.write_file(file_with(snapshot(900, 600, 10, 10, 0, 0, false, false, true, false)));
    h.run([&] { EXPECT_TRUE(h.fake().state().visible); });
    EXPECT_EQ(count(h.platform().log(), "show main"), 1);
    EXPECT_EQ(count(h.platform().log(), "hide main"), 0);
}

TEST(WindowRestore, WithNothingSavedThePresentStateIsRecordedAndTheWindowShown) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
    };
    // The last two files hold values that would be noticed if a part of them were used: width 1
    // from the record without "fullscreen", or 900 from the record followed by an x. One fault
    // discards the whole file, and the run goes on as if it were the first.
    const Case cases[] = {
        {"first run", std::nullopt},
        {"the empty record", file_with(WindowSnapshot{})},
        {"a record missing a field", R"({"main": {"width": 1, "height": 2, "x": 3, "y": 4, "prev_x": 5,
            "prev_y": 6, "maximized": false, "visible": true, "decorated": true}})"},
        {"text after the object", file_with(snapshot(900, 600, 10, 10, 0, 0, false, true, true, false)) + "x"},
    };
    for (const auto& c : cases) {
        WindowStateHarness h;
        if (c.file) h.write_file(*c.file);
        h.run([&] {
            const auto records = h.records();
            // A failed ASSERT in here leaves the lambda, not the test; it also keeps at() below
            // from throwing on a missing record.
            ASSERT_EQ(records.size(), 1u) << c.what;
            const WindowSnapshot& main = records.at("main");
            EXPECT_EQ(main.width, 1280u) << c.what;
            EXPECT_EQ(main.height, 800u) << c.what;
            EXPECT_EQ(main.x, 5) << c.what;
            EXPECT_EQ(main.y, 7) << c.what;
            EXPECT_EQ(main.prev_x, 0) << c.what;
            EXPECT_FALSE(main.maximized) << c.what;
            EXPECT_EQ(h.fake().state().position, (PhysicalPosition{5, 7})) << c.what;
        });
        // Shown and focused by the service, then again by the window shell.
        EXPECT_EQ(count(h.platform().log(), "show main"), 2) << c.what;
        EXPECT_EQ(count(h.platform().log(), "focus main"), 2) << c.what;
        // The exit save replaces a bad file with this run's record.
        auto written = parse_state_file(h.read_file().value_or(""));
        ASSERT_TRUE(written.ok()) << c.what;
        EXPECT_EQ(written->at("main"), snapshot(1280, 800, 5, 7, 0, 0, false, true, true, false)) << c.what;
    }
}

TEST(WindowRestore, AFailingOperationStopsTheRestoreAndKeepsWhatWasApplied) {
    WindowStateHarness h;
    // The restore sets the decorations, then needs the monitors to judge the position, and gets to
    // size and full screen after that. The saved record differs from the window in each of these,
    // so what was reached can be told from the state.
    h.platform().fail_monitors(true);
    const WindowSnapshot saved = snapshot(900, 600, 10, 10, 0, 0, false, true, false, true);
    h.write_file(file_with(saved));
    h.run([&] {
        const auto& state = h.fake().state();
        EXPECT_FALSE(state.decorated) << "applied before the monitors were asked";
        EXPECT_EQ(state.inner_size, (PhysicalSize{1280, 800})) << "not applied after the failure";
        EXPECT_FALSE(state.fullscreen);
        // The record stays as loaded. Had the half-restored window been captured instead, the
        // saved 900 by 600 would be lost to 1280 by 800.
        EXPECT_EQ(h.records().at("main"), saved);
        // Still tracked.
        h.fake().emit(platform::Moved{{40, 50}});
        EXPECT_EQ(h.records().at("main").x, 40);
    });
}

TEST(WindowRestore, SettingsDecideWhichWindowsAreRestoredAndTracked) {
    const WindowSnapshot saved = snapshot(900, 600, 10, 10, 0, 0, false, true, true, false);
    // file_key is the key the record is stored under, which is the window's label after any
    // mapping. restored is judged by the size, tracked by whether a later move reaches the record.
    struct Case {
        const char* what;
        WindowStateSettings settings;
        const char* file_key;
        bool restored;
        bool tracked;
    };
    WindowStateSettings denied;
    denied.deny_list = {"main"};
    WindowStateSettings skipped;
    skipped.skip_initial_restore = {"main"};
    WindowStateSettings filtered;
    // The filter answers true for keys the service should handle, so this one shuts out "main".
    filtered.filter = [](const std::string& key) { return key != "main"; };
    WindowStateSettings mapped;
    mapped.label_mapping = [](const std::string& label) { return "window-" + label; };
    WindowStateSettings mapped_and_denied = mapped;
    // Lists are matched against the mapped key; the bare label "main" is not what is compared
    // here.
    mapped_and_denied.deny_list = {"window-main"};
    const Case cases[] = {
        {"defaults", {}, "main", true, true},
        {"deny list", denied, "main", false, false},
        {"initial-restore skip list", skipped, "main", false, true},
        {"filter", filtered, "main", false, false},
        {"label mapping", mapped, "window-main", true, true},
        {"deny list holds the mapped key", mapped_and_denied, "window-main", false, false},
    };
    for (const auto& c : cases) {
        WindowStateHarness h(c.settings);
        h.write_file(write_state_file({{c.file_key, saved}}));
        h.run([&] {
            EXPECT_EQ(h.fake().state().inner_size == (PhysicalSize{900, 600}), c.restored) << c.what;
            h.fake().emit(platform::Moved{{40, 50}});
            const auto records = h.records();
            // A window that is neither restored nor tracked still has its record from the file,
            // with x left at 10, so the record has to be there in each case.
            ASSERT_TRUE(records.contains(c.file_key)) << c.what;
            EXPECT_EQ(records.at(c.file_key).x == 40, c.tracked) << c.what;
        });
    }
}

}  // namespace
}  // namespace zarn::services
