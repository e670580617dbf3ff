#pragma once
// The reader's zoom levels: fixed steps from 50% to 300%, as a reader
// expects them, and how a gesture or a stored value lands on one. Pure
// functions, any thread.

#include <array>
#include <optional>

#include "shell/platform/zoom_gesture.h"

namespace zarn::services {

// 1.0 is 100%.
inline constexpr std::array<double, 13> kZoomSteps{0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
inline constexpr double kDefaultZoom = 1.0;

// The level after `change` from `level`: the next step up or down (from a
// level between steps, the nearest in that direction), held at the first
// and the last step; Reset is 100%.
double zoom_after(platform::ZoomChange change, double level);

// A level read from elsewhere, on a step: the nearest one (the lower of
// two equally near). Nothing for a value that is not a finite number from
// the first step to the last.
std::optional<double> zoom_step_near(double value);

}  // namespace zarn::services
