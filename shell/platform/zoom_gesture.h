#pragma once
// The reader's zoom gestures as a backend reports them: Ctrl with plus,
// minus or 0, and Ctrl with the mouse wheel. Plain values; what a step is
// worth is the application's business.

#include <cmath>

namespace zarn::platform {

enum class ZoomChange { In, Out, Reset };

// Turns wheel movement under Ctrl into whole zoom steps. One notch of a
// wheel (a scroll delta of 1.0) is one step; touchpads and smooth wheels
// deliver fractions, which add up until they make a notch. Turning back
// drops what was gathered in the old direction.
class WheelZoomSteps {
public:
    // `delta_y` as the toolkit reports it: negative when the wheel turns
    // away from the user. Returns the steps reached: positive zooms in.
    int add(double delta_y) {
        if (!std::isfinite(delta_y) || delta_y == 0.0) return 0;
        if ((delta_y < 0) != (gathered_ < 0)) gathered_ = 0;
        gathered_ += delta_y;
        // A hair over, so ten deltas of 0.1 make the notch they add up to.
        const double whole = std::trunc(gathered_ + std::copysign(1e-9, gathered_));
        gathered_ -= whole;
        return -static_cast<int>(whole);
    }

private:
    double gathered_ = 0;
};

}  // namespace zarn::platform
