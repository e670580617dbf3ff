// Following an open window into its record: moves, resizes, close requests
// and the captures they make, and the restore guard that keeps a restore's
// own moves out of the record.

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

// The tests start a window from a saved record, then play the events a window manager would send
// and look at the record the service keeps in memory. A move passes the old position on to prev_x
// and prev_y, a resize replaces the size, and a close request captures the window's state.
// Emitting an event and setting the fake's state are separate steps, so a test can tell what came
// from the event and what from a capture. Moves caused by a restore are held off by a guard while
// it runs, and by a list of expected positions afterwards.
const WindowSnapshot kSaved = snapshot(900, 600, 100, 120, 50, 60, false, true, true, false);

// Has to come before run, which reads the file as the program starts.
void save_main(const WindowStateHarness& h) { h.write_file(write_state_file({{"main", kSaved}})); }

TEST(WindowTracking, EachMoveKeepsThePreviousPosition) {
    WindowStateHarness h;
    save_main(h);
    h.run([&] {
        h.fake().emit(platform::Moved{{300, 200}});
        // The record goes from 100, 120 to 300, 200 and then to -40, 10. Each step overwrites
        // prev, so the saved 50, 60 is gone after the first move and 100, 120 after the second.
        h.fake().emit(platform::Moved{{-40, 10}});
        const WindowSnapshot main = h.records().at("main");
        EXPECT_EQ((PhysicalPosition{main.x, main.y}), (PhysicalPosition{-40, 10}));
        EXPECT_EQ((PhysicalPosition{main.prev_x, main.prev_y}), (PhysicalPosition{300, 200}));
    });
}

TEST(WindowTracking, MovesAndResizesAreFollowedUnlessTheWindowIsMinimizedOrCountsAsMaximized) {
    struct Case {
        const char* what;
        std::function<void(FakeWindow&)> prepare;
        bool move_tracked;
        bool resize_tracked;
    };
    // A window counts as maximized here only if it is maximized, decorated and resizable, and that
    // holds back resizes but not moves. Being minimized holds back both. A query that fails is
    // taken as a no to minimized or to maximized, so the event is followed rather than dropped.
    const Case cases[] = {
        {"normal window", [](FakeWindow&) {}, true, true},
        {"minimized", [](FakeWindow& w) { w.state().minimized = true; }, false, false},
        {"maximized", [](FakeWindow& w) { w.state().maximized = true; }, true, false},
        {"maximized without decorations",
         [](FakeWindow& w) {
             w.state().maximized = true;
             w.state().decorated = false;
         },
         true, true},
        {"maximized, not resizable",
         [](FakeWindow& w) {
             w.state().maximized = true;
             w.state().resizable = false;
         },
         true, true},
        {"is_minimized fails: not minimized",
         [](FakeWindow& w) {
             w.state().minimized = true;
             w.fail("is_minimized");
         },
         true, true},
        {"is_maximized fails: not maximized",
         [](FakeWindow& w) {
             w.state().maximized = true;
             w.fail("is_maximized");
         },
         true, true},
        {"is_resizable fails: not maximized",
         [](FakeWindow& w) {
             w.state().maximized = true;
             w.fail("is_resizable");
         },
         true, true},
    };
    for (const auto& c : cases) {
        WindowStateHarness h;
        save_main(h);
        h.run([&] {
            // Done inside the run, after the restore, so the altered state and the failing queries
            // affect just the two events below.
            c.prepare(h.fake());
            h.fake().emit(platform::Moved{{300, 200}});
            h.fake().emit(platform::Resized{{1111, 777}});
            const WindowSnapshot main = h.records().at("main");
            // A tracked move has two effects: x becomes 300 and the saved x of 100 moves to
            // prev_x.
            EXPECT_EQ(main.x == 300 && main.prev_x == 100, c.move_tracked) << c.what;
            EXPECT_EQ(main.width == 1111 && main.height == 777, c.resize_tracked) << c.what;
        });
    }
}

TEST(WindowTracking, OnlyTheConfiguredAspectsAreTracked) {
    WindowStateSettings size_only;
    size_only.aspects = {Aspect::Size};
    WindowStateSettings position_only;
    position_only.aspects = {Aspect::Position};
    // The record starts with x 100 and width 900, so whichever event is not tracked leaves its old
    // value to be seen.
    for (const auto& [settings, move, resize] :
         {std::tuple{size_only, false, true}, std::tuple{position_only, true, false}}) {
        WindowStateHarness h(settings);
        save_main(h);
        // Copies: clang 14 cannot capture structured bindings.
        h.run([&h, moves = move, resizes = resize] {
            h.fake().emit(platform::Moved{{300, 200}});
            h.fake().emit(platform::Resized{{1111, 777}});
            const WindowSnapshot main = h.records().at("main");
            EXPECT_EQ(main.x == 300, moves);
            EXPECT_EQ(main.width == 1111, resizes);
        });
    }
}

TEST(WindowTracking, CloseRequestCapturesTheWindowAndLeavesTheCloseAlone) {
    WindowStateHarness h;
    save_main(h);
    h.run([&] {
        // Changed without any event, so the new values can reach the record only through the
        // capture made on the close request.
        auto& state = h.fake().state();
        state.inner_size = {1500, 1000};
        state.position = {33, 44};
        state.decorated = false;
        bool prevented = false;
        h.fake().emit(platform::CloseRequested{prevented});
        EXPECT_FALSE(prevented);
        // A capture sets x and y but does not shift the old position into prev, which stays at the
        // saved 50, 60.
        EXPECT_EQ(h.records().at("main"), snapshot(1500, 1000, 33, 44, 50, 60, false, true, false, false));
        // In full screen the flag is captured, the screen-sized frame is not.
        state.fullscreen = true;
        state.inner_size = {1920, 1080};
        state.position = {0, 0};
        h.fake().emit(platform::CloseRequested{prevented});
        EXPECT_EQ(h.records().at("main"), snapshot(1500, 1000, 33, 44, 50, 60, false, true, false, true));
    });
}

TEST(WindowTracking, CaptureKeepsTheLastTrackedGeometryOfAMinimizedOrMaximizedWindowAndNoZeroSize) {
    struct Case {
        const char* what;
        std::function<void(FakeWindow&)> prepare;
        WindowSnapshot expected;
    };
    // The events before each case leave 1200 by 800 at 300, 200 with prev 100, 120. Minimized and
    // maximized windows keep that geometry, though the maximized flag itself is captured. Size and
    // position are judged apart: with content 0 by 0 the new position 310, 210 is taken and the
    // size is not. One zero side is enough to refuse the size, so 0 by 500 does not leave a height
    // of 500.
    const Case cases[] = {
        {"minimized",
         [](FakeWindow& w) {
             w.state().minimized = true;
             w.state().position = {-32000, -32000};
             w.state().inner_size = {160, 28};
         },
         snapshot(1200, 800, 300, 200, 100, 120, false, true, true, false)},
        {"maximized",
         [](FakeWindow& w) {
             w.state().maximized = true;
             w.state().position = {0, 0};
             w.state().inner_size = {1920, 1050};
         },
         snapshot(1200, 800, 300, 200, 100, 120, true, true, true, false)},
        {"content size 0 x 0",
         [](FakeWindow& w) {
             w.state().position = {310, 210};
             w.state().inner_size = {0, 0};
         },
         snapshot(1200, 800, 310, 210, 100, 120, false, true, true, false)},
        {"content width 0",
         [](FakeWindow& w) {
             w.state().inner_size = {0, 500};
         },
         snapshot(1200, 800, 300, 200, 100, 120, false, true, true, false)},
    };
    for (const auto& c : cases) {
        WindowStateHarness h;
        save_main(h);
        h.run([&] {
            // The state is brought in line with the events that follow, so a case that does not
            // touch the position or size captures the same values the events reported.
            h.fake().state().position = {300, 200};
            h.fake().state().inner_size = {1200, 800};
            h.fake().emit(platform::Moved{{300, 200}});
            h.fake().emit(platform::Resized{{1200, 800}});
            c.prepare(h.fake());
            bool prevented = false;
            h.fake().emit(platform::CloseRequested{prevented});
            EXPECT_EQ(h.records().at("main"), c.expected) << c.what;
        });
    }
}

TEST(WindowTracking, ARestoresOwnMovesAndResizesDoNotReachTheRecord) {
    WindowStateHarness h;
    save_main(h);
    h.run([&] {
        // From now on the fake reports moves and resizes from inside the
        // calls that cause them, while the restore still runs.
        h.fake().report_geometry_changes(true);
        // Moved away from the saved place, so that the restore has a real move to make and the
        // fake one to report.
        h.fake().state().position = {0, 0};
        ASSERT_TRUE(h.service().restore_window(*h.app().get_window("main"), SnapshotAspects::all()).ok());
        EXPECT_EQ(h.fake().state().position, (PhysicalPosition{100, 120}));
        EXPECT_EQ(h.records().at("main"), kSaved) << "prev_x / prev_y would have become 100, 120";

        // Outside a restore a move of the same kind is tracked.
        ASSERT_TRUE(h.fake().set_outer_position({130, 150}).ok());
        EXPECT_EQ(h.records().at("main"), snapshot(900, 600, 130, 150, 100, 120, false, true, true, false));
    });
}

// Window managers answer a restore's move on a later turn of the loop,
// often once the window is mapped, when the restore has long released its
// guard. Run twice, as two starts of the program would, a maximized record
// must keep its place from before maximizing.
TEST(WindowTracking, ARestoresLateReportsDoNotReachTheRecord) {
    // 0, 40 is the maximized frame and 300, 200 the place before. Followed like a user's move, a
    // late report of 300, 200 would push 0, 40 into prev, and un-maximizing on the next start
    // would go to the frame's corner.
    const WindowSnapshot maximized = snapshot(1000, 700, 0, 40, 300, 200, true, true, true, false);
    struct Case {
        const char* what;
        // What the window reports once the restore has ended.
        std::function<void(FakeWindow&)> reports;
    };
    const Case cases[] = {
        {"the restore's move, late", [](FakeWindow& w) { w.deliver_late_geometry_reports(); }},
        {"the restore's move, then the maximized frame below a top panel",
         [](FakeWindow& w) {
             w.deliver_late_geometry_reports();
             // State and event are set together, because the exit save captures the window after
             // the event has been followed.
             w.state().position = {0, 40};
             w.emit(platform::Moved{{0, 40}});
             w.emit(platform::Resized{{1920, 1015}});
         }},
        {"only the maximized frame: the window was mapped maximized",
         [](FakeWindow& w) {
             w.state().position = {0, 40};
             w.emit(platform::Moved{{0, 40}});
         }},
    };
    for (const auto& c : cases) {
        // Never run; it only carries the file from one start to the next.
        WindowStateHarness first;
        first.write_file(write_state_file({{"main", maximized}}));
        // The second start reads what the first one saved, so damage that shows only after being
        // written and restored again is caught too.
        for (int start = 1; start <= 2; ++start) {
            WindowStateHarness h;
            h.write_file(first.read_file().value_or(""));
            // The definition's window is created, restored and only then
            // reports; the scenario plays the reports.
            h.platform().monitor_list() = {platform::Monitor{"top-panel", {0, 0}, {1920, 1080}, 1.0}};
            h.run([&] {
                auto window = h.app().get_window("main");
                // From here the fake holds its geometry reports back until they are delivered, by
                // which time restore_window has returned and the guard is free.
                h.fake().report_geometry_changes_later();
                ASSERT_TRUE(h.service().restore_window(*window, SnapshotAspects::all()).ok());
                c.reports(h.fake());
            });
            auto saved = parse_state_file(h.read_file().value_or(""));
            ASSERT_TRUE(saved.ok()) << c.what;
            const WindowSnapshot& main = saved->at("main");
            EXPECT_EQ((PhysicalPosition{main.prev_x, main.prev_y}), (PhysicalPosition{300, 200}))
                << c.what << ", start " << start;
            // The frame's 1920 by 1015 was reported as a resize of a maximized window and must not
            // replace the size to return to.
            EXPECT_EQ((PhysicalSize{main.width, main.height}), (PhysicalSize{1000, 700})) << c.what;
            EXPECT_TRUE(main.maximized) << c.what;
            first.write_file(h.read_file().value_or(""));
        }
    }
}

// Some window managers first show a window where they would place it, then
// where it was asked to be: the report of the restore's move still marks
// where the window is, and a later maximize keeps that place.
TEST(WindowTracking, AWindowManagersOwnPlacementBeforeTheRestoresMoveIsNotKept) {
    WindowStateHarness h;
    h.write_file(write_state_file({{"main", snapshot(1000, 700, 300, 200, 0, 0, false, true, true, false)}}));
    h.run([&] {
        auto window = h.app().get_window("main");
        h.fake().report_geometry_changes_later();
        ASSERT_TRUE(h.service().restore_window(*window, SnapshotAspects::all()).ok());
        // The window manager's own placement arrives first, and it is not the position the restore
        // asked for. The record now points at -1, 39.
        h.fake().emit(platform::Moved{{-1, 39}});
        // The report of 300, 200 must set the record's position back as well as being recognised.
        // If it were merely dropped, the maximize below would save -1, 39 as the place to return
        // to.
        h.fake().deliver_late_geometry_reports();
        h.fake().state().maximized = true;
        h.fake().emit(platform::Moved{{0, 40}});
        const WindowSnapshot main = h.records().at("main");
        EXPECT_EQ((PhysicalPosition{main.prev_x, main.prev_y}), (PhysicalPosition{300, 200}));
        EXPECT_EQ((PhysicalPosition{main.x, main.y}), (PhysicalPosition{0, 40}));
    });
}

// Openbox beside a panel reports a maximize in two steps: a frame a pixel
// off the old place, then the frame below the panel, both maximized.
TEST(WindowTracking, AMaximizeReportedInStepsKeepsThePlaceFromBefore) {
    WindowStateHarness h;
    h.write_file(write_state_file({{"main", snapshot(1000, 700, 300, 200, 0, 0, false, true, true, false)}}));
    h.run([&] {
        h.fake().state().maximized = true;
        // The first maximized step passes 300, 200 on to prev. The second must leave prev alone,
        // or it would become 299, 199, a spot the window never rested at.
        h.fake().emit(platform::Moved{{299, 199}});
        h.fake().emit(platform::Moved{{0, 40}});
        const WindowSnapshot main = h.records().at("main");
        EXPECT_EQ((PhysicalPosition{main.prev_x, main.prev_y}), (PhysicalPosition{300, 200}));
        EXPECT_EQ((PhysicalPosition{main.x, main.y}), (PhysicalPosition{0, 40}));
        // Un-maximized, it is back where it was, and the next maximize
        // keeps that place again.
        h.fake().state().maximized = false;
        // This move makes 300, 200 the current position again, which is what the next maximize has
        // to find.
        h.fake().emit(platform::Moved{{300, 200}});
        h.fake().state().maximized = true;
        // The first step is off by more than one pixel on some axes, so the place is kept because
        // the window is already maximized, not because the step is small.
        h.fake().emit(platform::Moved{{-1, 39}});
        h.fake().emit(platform::Moved{{0, 40}});
        EXPECT_EQ(h.records().at("main").prev_x, 300);
    });
}

TEST(WindowTracking, AnExpectedReportIsTakenOnceAndTheNextRestoreStartsAfresh) {
    PendingRestoreMoves moves;
    moves.expect("main", {300, 200});
    EXPECT_FALSE(moves.take("other", {300, 200}));
    // Label and position must both match exactly, one pixel off is another move. A take that fails
    // uses nothing up, so the right one succeeds afterwards.
    EXPECT_FALSE(moves.take("main", {301, 200}));
    EXPECT_TRUE(moves.take("main", {300, 200}));
    EXPECT_FALSE(moves.take("main", {300, 200})) << "taken once";
    moves.expect("main", {10, 10});
    // A window manager may never report a move. Clearing the leftovers when a restore starts keeps
    // a later move to the same spot, 10, 10 here, from being mistaken for the old restore's.
    moves.restore_started("main");
    EXPECT_FALSE(moves.take("main", {10, 10}));
}

TEST(WindowTracking, RestoreGuardIsSeenAsHeldOnlyWhileARestoreHoldsIt) {
    RestoreGuard guard;
    EXPECT_FALSE(guard.restoring());
    {
        // The returned object is the hold, and its destruction at the end of the block releases
        // the guard. It has to be kept in a variable; as a discarded temporary it would release at
        // once.
        auto held = guard.hold();
        EXPECT_TRUE(guard.restoring());
    }
    EXPECT_FALSE(guard.restoring());
}

}  // namespace
}  // namespace zarn::services
