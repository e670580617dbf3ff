// What the window manager decides about a window rather than the user: a
// full-screen or tiled frame is never taken for the window's own size and
// place, and where the platform cannot place windows at all (Wayland) the
// saved position is neither read nor written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/window_state/file/state_file_format.h"
#include "tests/unit/window_state/window_state_harness.h"

namespace zarn::services {
namespace {

using platform::FakeWindow;
using platform::PhysicalPosition;
using platform::PhysicalSize;
using testing::snapshot;
using testing::WindowStateHarness;

const WindowSnapshot kSaved = snapshot(900, 600, 500, 300, 50, 60, false, true, true, false);

WindowSnapshot saved_file_record(WindowStateHarness& h) {
    auto records = parse_state_file(h.read_file().value_or(""));
    if (!records.ok() || !records->contains("main")) return {};
    return records->at("main");
}

// Each case puts the window in a state, reports the frame the desktop gave
// it, and quits; the file must keep the size and place from before.
TEST(DesktopLayout, AFullScreenOrTiledFrameIsNeverTheWindowsOwnSizeOrPlace) {
    struct Case {
        const char* what;
        std::function<void(FakeWindow&)> enter;
        bool fullscreen_saved;
    };
    const Case cases[] = {
        {"full screen", [](FakeWindow& w) { w.state().fullscreen = true; }, true},
        {"tiled", [](FakeWindow& w) { w.state().tiled = true; }, false},
        {"tiled and reported maximized, as tiling compositors do",
         [](FakeWindow& w) {
             w.state().tiled = true;
             w.state().maximized = true;
         },
         false},
    };
    for (const auto& c : cases) {
        WindowStateHarness h;
        h.write_file(write_state_file({{"main", kSaved}}));
        h.run([&] {
            FakeWindow& window = h.fake();
            c.enter(window);
            window.state().position = {0, 0};
            window.state().inner_size = {1920, 1080};
            window.emit(platform::Moved{{0, 0}});
            window.emit(platform::Resized{{1920, 1080}});
            bool prevented = false;
            window.emit(platform::CloseRequested{prevented});
        });
        const WindowSnapshot saved = saved_file_record(h);
        EXPECT_EQ((PhysicalSize{saved.width, saved.height}), (PhysicalSize{900, 600})) << c.what;
        EXPECT_EQ((PhysicalPosition{saved.x, saved.y}), (PhysicalPosition{500, 300})) << c.what;
        EXPECT_EQ((PhysicalPosition{saved.prev_x, saved.prev_y}), (PhysicalPosition{50, 60})) << c.what;
        EXPECT_EQ(saved.fullscreen, c.fullscreen_saved) << c.what;
    }
}

TEST(DesktopLayout, AFailingFullScreenOrTiledQueryFailsTheSaveAndCountsAsNoForTracking) {
    for (const char* query : {"is_fullscreen", "is_tiled"}) {
        WindowStateHarness h;
        h.write_file(write_state_file({{"main", kSaved}}));
        h.run([&] {
            h.fake().fail(query);
            h.fake().emit(platform::Resized{{1000, 650}});
            EXPECT_EQ(h.records().at("main").width, 1000u) << query;
            auto saved = h.service().save_states(SnapshotAspects::all());
            ASSERT_FALSE(saved.ok()) << query;
            EXPECT_EQ(saved.error().message, std::string(query) + " failed");
        });
    }
}

TEST(DesktopLayout, WithoutPlacingWindowsThePositionIsNeitherRestoredNorTrackedNorWritten) {
    WindowStateHarness h;
    h.platform().set_places_windows(false);
    h.write_file(write_state_file({{"main", kSaved}}));
    h.run([&] {
        FakeWindow& window = h.fake();
        // Created at its definition's place; the saved one is never asked for.
        EXPECT_EQ(window.state().position, (PhysicalPosition{5, 7}));
        EXPECT_EQ(window.state().inner_size, (PhysicalSize{900, 600}));
        // Such a platform reads every position as 0, 0.
        window.state().position = {0, 0};
        window.emit(platform::Moved{{0, 0}});
        window.state().inner_size = {1000, 700};
        window.emit(platform::Resized{{1000, 700}});
        bool prevented = false;
        window.emit(platform::CloseRequested{prevented});
    });
    EXPECT_EQ(saved_file_record(h), snapshot(1000, 700, 500, 300, 50, 60, false, true, true, false));
}

TEST(DesktopLayout, WithoutPlacingWindowsAFirstRunWritesNoPosition) {
    WindowStateHarness h;
    h.platform().set_places_windows(false);
    h.run();
    const WindowSnapshot saved = saved_file_record(h);
    EXPECT_EQ((PhysicalSize{saved.width, saved.height}), (PhysicalSize{1280, 800}));
    EXPECT_EQ((PhysicalPosition{saved.x, saved.y}), (PhysicalPosition{0, 0})) << "not the definition's 5, 7";
}

}  // namespace
}  // namespace zarn::services
