// The window service's queries of the desktop and of one window on the fake
// backend, through the bridge: what a page receives for each, and the
// refusals of arguments it cannot use.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "tests/unit/app/two_window_session.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using platform::FakeWindowState;
using platform::Monitor;

// Turns the recorded JSON text into a value, so a null answer compares equal to nullptr and a
// refusal to its text.
json answer_of(const testing::ReplyRecord& record) { return json::parse(record.json); }

// Runs `body` in a fresh session and fails the test if the session did not run.
void in_session(const std::function<void(testing::TwoWindowSession&)>& body) {
    ASSERT_TRUE(testing::run_two_window_session(body));
}

// One yes/no or named property of a window: what the query answers at first, a change to the
// fake's state, and what it answers afterwards. `command` leaves out the "plugin:window|" prefix,
// which the test adds.
struct TraitCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // characters gtest accepts there.
    const char* name;
    std::string command;
    json before;  // with the window as created
    std::function<void(FakeWindowState&)> change;
    json after;
};

// Adds nothing to the gtest base; it ties the parameter type to the suite name.
class WindowTrait : public ::testing::TestWithParam<TraitCase> {};

TEST_P(WindowTrait, AnswersTheWindowsState) {
    const TraitCase& c = GetParam();
    in_session([&](testing::TwoWindowSession& session) {
        EXPECT_EQ(answer_of(session.call("main", "plugin:window|" + c.command)), c.before);
        // Changes the state directly and not through a command, so an answer remembered from the
        // first call would fail the second check.
        c.change(session.window("main").state());
        auto changed = session.call("main", "plugin:window|" + c.command);
        EXPECT_TRUE(changed.ok);
        EXPECT_EQ(answer_of(changed), c.after);
    });
}

// Each case flips one field of the state. The two maximizable cases show that the answer depends
// on two fields: with `resizable` false, is_maximizable answers false although `maximizable` was
// left as created.
INSTANTIATE_TEST_SUITE_P(
    WindowService, WindowTrait,
    ::testing::Values(
        TraitCase{"AlwaysOnTop", "is_always_on_top", false, [](FakeWindowState& s) { s.always_on_top = true; }, true},
        TraitCase{"Closable", "is_closable", true, [](FakeWindowState& s) { s.closable = false; }, false},
        TraitCase{"Enabled", "is_enabled", true, [](FakeWindowState& s) { s.enabled = false; }, false},
        TraitCase{"Minimizable", "is_minimizable", true, [](FakeWindowState& s) { s.minimizable = false; }, false},
        TraitCase{"Maximizable", "is_maximizable", true, [](FakeWindowState& s) { s.maximizable = false; }, false},
        TraitCase{"NotMaximizableWhenNotResizable", "is_maximizable", true,
                  [](FakeWindowState& s) { s.resizable = false; }, false},
        TraitCase{"Theme", "theme", "light", [](FakeWindowState& s) { s.theme = platform::Theme::Dark; }, "dark"}),
    [](const ::testing::TestParamInfo<TraitCase>& test) { return std::string(test.param.name); });

// The failure is set by the name of the backend query, and its text must reach the page unchanged
// and without a prefix.
TEST(WindowService, PassesOnAFailingQuery) {
    in_session([](testing::TwoWindowSession& session) {
        session.window("main").fail("is_closable");
        auto record = session.call("main", "plugin:window|is_closable");
        EXPECT_FALSE(record.ok);
        EXPECT_EQ(answer_of(record), "is_closable failed");
    });
}

// The window starts unmaximized. Pass 0 adds null and true, pass 1 adds null and false, so one
// array checks the answers and the state in order.
TEST(WindowService, ToggleMaximizeGoesBackAndForth) {
    in_session([](testing::TwoWindowSession& session) {
        json seen = json::array();
        for (int i = 0; i < 2; ++i) {
            seen.push_back(answer_of(session.call("main", "plugin:window|internal_toggle_maximize")));
            seen.push_back(session.window("main").state().maximized);
        }
        EXPECT_EQ(seen, json::parse("[null, true, null, false]"));
    });
}

// The command succeeds without doing anything: a window that cannot be resized is no reason for a
// refusal, and it stays unmaximized.
TEST(WindowService, ToggleMaximizeLeavesAFixedSizeWindowAlone) {
    in_session([](testing::TwoWindowSession& session) {
        session.window("main").state().resizable = false;
        auto record = session.call("main", "plugin:window|internal_toggle_maximize");
        EXPECT_TRUE(record.ok);
        EXPECT_FALSE(session.window("main").state().maximized);
    });
}

// Coordinates may be negative, since a desktop can extend to the left of or above the origin.
// Without a pointer position the query is refused; it does not answer null.
TEST(WindowService, CursorPositionIsWhereThePointerIs) {
    in_session([](testing::TwoWindowSession& session) {
        session.platform().set_cursor_position(platform::PhysicalPosition{-5, 1200});
        EXPECT_EQ(answer_of(session.call("main", "plugin:window|cursor_position")), json({{"x", -5}, {"y", 1200}}));
        session.platform().set_cursor_position(std::nullopt);
        auto record = session.call("main", "plugin:window|cursor_position");
        EXPECT_FALSE(record.ok);
        EXPECT_EQ(answer_of(record), "no pointer device");
    });
}

// Two monitors side by side: "left" 1920x1080 at the origin and "right",
// 2560x1440 at twice the scale, to its right.
void two_monitors(testing::TwoWindowSession& session) {
    // The left monitor covers x from 0 up to 1920 and the right one from 1920 up to 4480. The
    // numbers are not divided by the scale, which is why 4479 still counts as "right" in the tests
    // below.
    session.platform().monitor_list() = {Monitor{"left", {0, 0}, {1920, 1080}, 1.0},
                                         Monitor{"right", {1920, 0}, {2560, 1440}, 2.0}};
}

// Passes null through, so one comparison covers both a found monitor and none.
json name_of(const json& monitor) { return monitor.is_object() ? monitor["name"] : monitor; }

// Coordinates are kept as JSON so that a case can send an integer or a fraction just as it is
// written.
struct PointCase {
    json x, y;
    json monitor;  // its name, or null
};

// The cases sit at the edges. 1919.5 is still below 1920 and so on the left, with no rounding up;
// 4480 is 1920 + 2560, the first x past the right monitor. At y 1080 the point is below the left
// monitor, while y 1200 is still within the right one's 1440. The lowest 32-bit coordinate is
// accepted and answers null, whereas one less is refused in the cases further down.
TEST(WindowService, MonitorFromPointFindsTheMonitorHoldingIt) {
    // Left and top edges belong to a monitor, right and bottom ones do not.
    const PointCase cases[] = {
        {0, 0, "left"},        {1919.5, 1079, "left"}, {1920, 0, "right"},
        {4479, 1439, "right"}, {4480, 0, nullptr},     {-1, 0, nullptr},
        {100, 1080, nullptr},  {3000, 1200, "right"},  {-2147483648.0, 0, nullptr},
    };
    in_session([&](testing::TwoWindowSession& session) {
        two_monitors(session);
        for (const PointCase& c : cases) {
            auto record = session.call("main", "plugin:window|monitor_from_point", {{"x", c.x}, {"y", c.y}});
            // A point outside both monitors is a successful call with a null answer, not a
            // refusal.
            EXPECT_TRUE(record.ok) << record.json;
            EXPECT_EQ(name_of(answer_of(record)), c.monitor) << c.x << "," << c.y;
        }
    });
}

// Pins the key names and the nesting that a page receives. The size is the monitor's own
// 2560x1440, with the scale of 2 given beside it and not applied.
TEST(WindowService, MonitorFromPointAnswersTheWholeMonitor) {
    in_session([](testing::TwoWindowSession& session) {
        two_monitors(session);
        EXPECT_EQ(answer_of(session.call("main", "plugin:window|monitor_from_point", {{"x", 2000}, {"y", 10}})),
                  json::parse(R"({"name":"right","position":{"x":1920,"y":0},"size":{"width":2560,"height":1440},
                                  "scaleFactor":2.0})"));
    });
}

// Arguments that must be refused. `refusal` is the text after "invalid args ", which the test puts
// in front.
struct BadPointCase {
    const char* name;
    json args;
    std::string refusal;
};

class MonitorFromBadPoint : public ::testing::TestWithParam<BadPointCase> {};

TEST_P(MonitorFromBadPoint, IsRefused) {
    const BadPointCase& c = GetParam();
    in_session([&](testing::TwoWindowSession& session) {
        auto record = session.call("main", "plugin:window|monitor_from_point", c.args);
        // A refused call must be answered once: neither left open nor answered again after the
        // first bad argument.
        EXPECT_EQ(record.answers, 1);
        EXPECT_FALSE(record.ok);
        EXPECT_EQ(answer_of(record), "invalid args " + c.refusal);
    });
}

// An absent key, a null value and null arguments all give the "missing required key" text. With no
// arguments at all the refusal names x, so x is checked before y. A wrong type is described by its
// JSON kind, with the value shown for strings and booleans but not for arrays. The range ends are
// the 32-bit limits, and -2147483649 is just one below the lower end.
INSTANTIATE_TEST_SUITE_P(
    WindowService, MonitorFromBadPoint,
    ::testing::Values(
        BadPointCase{"NoArguments", nullptr,
                     "`x` for command `monitor_from_point`: command monitor_from_point missing required key x"},
        BadPointCase{"NoY",
                     {{"x", 1}},
                     "`y` for command `monitor_from_point`: command monitor_from_point missing required key y"},
        BadPointCase{"XNull",
                     {{"x", nullptr}, {"y", 1}},
                     "`x` for command `monitor_from_point`: command monitor_from_point missing required key x"},
        BadPointCase{"XAString",
                     {{"x", "10"}, {"y", 1}},
                     "`x` for command `monitor_from_point`: invalid type: string \"10\", expected f64"},
        BadPointCase{"YABoolean",
                     {{"x", 1}, {"y", true}},
                     "`y` for command `monitor_from_point`: invalid type: boolean `true`, expected f64"},
        BadPointCase{"XAnArray",
                     {{"x", json::array({1, 2})}, {"y", 1}},
                     "`x` for command `monitor_from_point`: invalid type: sequence, expected f64"},
        BadPointCase{"XTooLarge",
                     {{"x", 1e12}, {"y", 1}},
                     "`x` for command `monitor_from_point`: invalid value: 1000000000000.0, expected a coordinate "
                     "from -2147483648 to 2147483647"},
        BadPointCase{"YTooSmall",
                     {{"x", 1}, {"y", -2147483649.0}},
                     "`y` for command `monitor_from_point`: invalid value: -2147483649.0, expected a coordinate "
                     "from -2147483648 to 2147483647"},
        // JSON has no infinities: page script sends them, and NaN, as null.
        BadPointCase{"XNotFinite",
                     {{"x", std::numeric_limits<double>::infinity()}, {"y", 1}},
                     "`x` for command `monitor_from_point`: command monitor_from_point missing required key x"}),
    [](const ::testing::TestParamInfo<BadPointCase>& test) { return std::string(test.param.name); });

// The monitor with the largest share of the window wins, not the one holding its corner or the
// first in the list. At x 2000 the window spans 2000 to 2800, wholly on the right. At x 1500 it
// spans 1500 to 2300 and its full height fits on both monitors, so the widths decide.
TEST(WindowService, CurrentMonitorHoldsMostOfTheWindow) {
    in_session([](testing::TwoWindowSession& session) {
        two_monitors(session);
        // A reference to the live state, so each assignment below moves the window that the next
        // query sees.
        FakeWindowState& main = session.window("main").state();
        auto current = [&] { return name_of(answer_of(session.call("main", "plugin:window|current_monitor"))); };
        main.inner_size = {800, 600};
        main.position = {2000, 100};
        EXPECT_EQ(current(), "right");
        main.position = {1500, 100};  // 420 px on the left, 380 on the right
        EXPECT_EQ(current(), "left");
        // No overlap with either monitor: the answer is null, with no fallback to the nearest one.
        main.position = {-5000, -5000};
        EXPECT_EQ(current(), nullptr);
        // A failing monitor list is refused with the backend's text, which keeps it apart from the
        // null for a window off the desktop.
        session.platform().fail_monitors(true);
        auto record = session.call("main", "plugin:window|current_monitor");
        EXPECT_FALSE(record.ok);
        EXPECT_EQ(answer_of(record), "monitors unavailable");
    });
}

}  // namespace
}  // namespace zarn::app
