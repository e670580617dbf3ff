// The fake window's traits, theme, monitor, web view geometry and web
// inspector: plain state fields, as in the rest of the fake.

#include <algorithm>

#include "shell/platform/fake/fake_window.h"

namespace zarn::platform {
namespace {

// The area two rectangles share, in square pixels; zero when they are apart.
std::int64_t shared_area(PhysicalPosition a_at, PhysicalSize a_size, PhysicalPosition b_at, PhysicalSize b_size) {
    // Worked in 64 bits because a position plus a size can exceed 32. A window at x 1800, 800
    // wide, on a monitor spanning 0 to 1920 gives left 1800 and right 1920: 120 columns shared.
    const std::int64_t left = std::max<std::int64_t>(a_at.x, b_at.x);
    const std::int64_t top = std::max<std::int64_t>(a_at.y, b_at.y);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{a_at.x} + a_size.width, std::int64_t{b_at.x} + b_size.width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{a_at.y} + a_size.height, std::int64_t{b_at.y} + b_size.height);
    // Both extents must be positive. Rectangles apart in both directions have two negative
    // extents, whose product would look like a real area.
    return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

}  // namespace

Result<bool> FakeWindow::is_always_on_top() const { return query("is_always_on_top", state_.always_on_top); }
Result<bool> FakeWindow::is_closable() const { return query("is_closable", state_.closable); }
Result<bool> FakeWindow::is_enabled() const { return query("is_enabled", state_.enabled); }
Result<bool> FakeWindow::is_maximizable() const {
    // A window that cannot be resized does not count as maximizable, whatever its own flag says.
    return query("is_maximizable", state_.maximizable && state_.resizable);
}
Result<bool> FakeWindow::is_minimizable() const { return query("is_minimizable", state_.minimizable); }
Result<Theme> FakeWindow::theme() const { return query("theme", state_.theme); }

Result<std::optional<Monitor>> FakeWindow::current_monitor() const {
    if (auto ok = check("current_monitor"); !ok) return ok.error();
    // With no source of monitors the answer is a success holding nothing, not an error.
    if (!monitors_) return std::optional<Monitor>();
    auto monitors = monitors_();
    // A failure to list the monitors is passed on as this call's own.
    if (!monitors) return std::move(monitors).error();
    std::optional<Monitor> best;
    std::int64_t best_area = 0;
    for (const Monitor& monitor : *monitors) {
        const std::int64_t area = shared_area(state_.position, state_.inner_size, monitor.position, monitor.size);
        // Strictly greater, starting from zero: a window off all monitors yields nothing, and on a
        // tie the monitor listed first wins.
        if (area > best_area) {
            best_area = area;
            best = monitor;
        }
    }
    return best;
}

Result<void> FakeWindow::unmaximize() {
    if (auto ok = check("unmaximize"); !ok) return ok;
    state_.maximized = false;
    return success();
}

Result<PhysicalPosition> FakeWindow::webview_position() const {
    // The web view fills the window: its origin is 0, 0 and its size is the inner size.
    return query("webview_position", PhysicalPosition{0, 0});
}

Result<PhysicalSize> FakeWindow::webview_size() const { return query("webview_size", state_.inner_size); }

Result<void> FakeWindow::toggle_devtools() {
    if (auto ok = check("toggle_devtools"); !ok) return ok;
    state_.devtools_open = !state_.devtools_open;
    // Read after the flip, so the entry names the new state: the first toggle from closed logs
    // "open".
    log_.push_back(std::string(state_.devtools_open ? "open" : "close") + " devtools " + label());
    return success();
}

}  // namespace zarn::platform
