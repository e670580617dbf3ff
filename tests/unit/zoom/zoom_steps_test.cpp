// Zoom steps: where a gesture goes from a level, where a stored value
// lands, and how wheel movement becomes steps.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "services/zoom/zoom_steps.h"
#include "shell/platform/zoom_gesture.h"

namespace zarn::services {
namespace {

using platform::ZoomChange;

TEST(ZoomSteps, GesturesMoveOneStepAndStopAtTheEnds) {
    struct Case {
        ZoomChange change;
        double from;
        double to;
    };
    const Case cases[] = {
        {ZoomChange::In, 1.0, 1.1},
        {ZoomChange::In, 1.1, 1.25},
        {ZoomChange::In, 2.5, 3.0},
        {ZoomChange::In, 3.0, 3.0},
        {ZoomChange::Out, 1.0, 0.9},
        {ZoomChange::Out, 0.75, 0.67},
        {ZoomChange::Out, 0.67, 0.5},
        {ZoomChange::Out, 0.5, 0.5},
        {ZoomChange::Reset, 2.5, 1.0},
        {ZoomChange::Reset, 0.5, 1.0},
        {ZoomChange::Reset, 1.0, 1.0},
        // From between two steps: the nearest one in that direction.
        {ZoomChange::In, 1.3, 1.5},
        {ZoomChange::Out, 1.3, 1.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " change " << static_cast<int>(c.change));
        // From 1.3, a step in skips 1.25 and gives 1.5: rounding to 1.25 first would give the
        // same, but a step out would then reach 1.1 instead of 1.25.
        EXPECT_DOUBLE_EQ(zoom_after(c.change, c.from), c.to);
    }
}

TEST(ZoomSteps, TwelveStepsInFromTheSmallestReachTheLargest) {
    double level = kZoomSteps.front();
    std::vector<double> visited{level};
    // Fourteen moves for twelve steps: the last two start at 3.0 and must stay there.
    for (int i = 0; i < 14; ++i) visited.push_back(level = zoom_after(ZoomChange::In, level));
    const std::vector<double> expected{0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.0, 3.0};
    // Compares doubles exactly, so each level has to be the listed value itself, not a product
    // that comes close.
    EXPECT_EQ(visited, expected);
}

TEST(ZoomSteps, StoredValuesLandOnTheNearestStepOrNowhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::optional<double> step;
    };
    // 1.4 goes up because 1.5 is 0.1 away and 1.25 is 0.15. The range counts before nearness: 0.49
    // is only 0.01 from 0.5 and still gets no step.
    const Case cases[] = {
        {1.25, 1.25},         {0.67, 0.67},         {1.3, 1.25},
        {1.4, 1.5},           {0.666667, 0.67},     {2.9, 3.0},
        {0.5, 0.5},           {3.0, 3.0},           {1.05, 1.0},  // halfway: the lower
        {0.49, std::nullopt}, {3.01, std::nullopt}, {0.0, std::nullopt},
        {-1.0, std::nullopt}, {nan, std::nullopt},  {infinity, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        EXPECT_EQ(zoom_step_near(c.value), c.step);
    }
}

TEST(WheelZoomSteps, OneNotchIsOneStepAndFractionsAddUp) {
    platform::WheelZoomSteps wheel;
    EXPECT_EQ(wheel.add(-1.0), 1);  // away from the user: in
    EXPECT_EQ(wheel.add(1.0), -1);
    EXPECT_EQ(wheel.add(3.0), -3);  // a fast turn
    int steps = 0;
    // Ten additions of 0.1 in binary doubles come to slightly less than 1, so the count has to
    // tolerate that rounding to give a step here.
    for (int i = 0; i < 10; ++i) steps += wheel.add(-0.1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(wheel.add(-0.6), 0);
    EXPECT_EQ(wheel.add(0.6), 0);  // turning back drops the 0.6 gathered the other way
    EXPECT_EQ(wheel.add(0.3), 0);
    // 0.6 + 0.3 + 0.1 completes a notch. Had the earlier -0.6 been kept, the sum would be only 0.4
    // and no step would come.
    EXPECT_EQ(wheel.add(0.1), -1);
    EXPECT_EQ(wheel.add(0.0), 0);
    // NaN has no integer value, so it must not reach the conversion to a step count.
    EXPECT_EQ(wheel.add(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace zarn::services
