/*
 * Moves a level along kZoomSteps or snaps a value onto it. The scans depend on the table being in
 * ascending order.
 */
#include "services/zoom/zoom_steps.h"

#include <cmath>

namespace zarn::services {
namespace {

// Levels closer than this are the same step: stored levels pass through
// decimal text and back.
constexpr double kSameLevel = 1e-6;

}  // namespace

double zoom_after(platform::ZoomChange change, double level) {
    switch (change) {
        case platform::ZoomChange::Reset: return kDefaultZoom;
        case platform::ZoomChange::In:
            for (double step : kZoomSteps) {
                // Without the margin, a level read as 0.6699999 would step to 0.67 and seem stuck;
                // with it the next step is 0.75.
                if (step > level + kSameLevel) return step;
            }
            return kZoomSteps.back();
        case platform::ZoomChange::Out:
            for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
                if (*step < level - kSameLevel) return *step;
            }
            return kZoomSteps.front();
    }
    return level;
}

std::optional<double> zoom_step_near(double value) {
    if (!std::isfinite(value) || value < kZoomSteps.front() - kSameLevel || value > kZoomSteps.back() + kSameLevel)
        return std::nullopt;
    double nearest = kZoomSteps.front();
    for (double step : kZoomSteps) {
        // A later step must be nearer by more than the margin, so 0.85 stays on 0.8 even if
        // rounding favours 0.9.
        if (std::abs(step - value) < std::abs(nearest - value) - kSameLevel) nearest = step;
    }
    return nearest;
}

}  // namespace zarn::services
