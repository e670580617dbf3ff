#include "services/window_state/window_tracker.h"

#include <variant>

#include "services/window_state/window_capture.h"

namespace zarn::services {
namespace {

bool answer_or_no(const Result<bool>& answer) { return answer.ok() && answer.value(); }

}  // namespace

WindowTracker::WindowTracker(const platform::PlatformWindow& window, SnapshotCache& cache, RestoreGuard& guard,
                             PendingRestoreMoves& restore_moves, std::string key, SnapshotAspects aspects)
    : window_(&window),
      cache_(&cache),
      guard_(&guard),
      restore_moves_(&restore_moves),
      key_(std::move(key)),
      aspects_(aspects) {}

void WindowTracker::operator()(const platform::WindowEvent& event) const {
    if (std::holds_alternative<platform::CloseRequested>(event)) on_close_requested();
    else if (const auto* moved = std::get_if<platform::Moved>(&event)) on_moved(moved->position);
    else if (const auto* resized = std::get_if<platform::Resized>(&event)) on_resized(resized->size);
}

void WindowTracker::on_close_requested() const {
    auto records = cache_->lock();
    if (WindowSnapshot* record = records.find(key_)) (void)capture_window(*window_, *record, aspects_);
}

void WindowTracker::on_moved(platform::PhysicalPosition position) const {
    if (!aspects_.has(Aspect::Position)) return;
    // A restore's own moves are not the user's, whether reported while it
    // runs or later.
    const bool restored_there = restore_moves_->take(key_, position);
    if (guard_->restoring()) return;
    if (is_minimized() || laid_out_by_desktop()) return;
    auto records = cache_->lock();
    WindowSnapshot* record = records.find(key_);
    if (!record) return;
    // The window is where the restore put it, whatever the window manager
    // reported in between; the place before that is not the user's.
    if (restored_there) {
        record->x = position.x;
        record->y = position.y;
        return;
    }
    // Already there: typically the frame a restored maximized window is
    // given, which the record holds from before. Taken as a move, it would
    // put that frame in place of the position from before maximizing.
    if (record->x == position.x && record->y == position.y) return;
    // Moves of a maximized window count too: that is how prev_x / prev_y
    // come to hold the place from before maximizing. Only the first one,
    // though: a window manager may report the maximized frame in steps, and
    // x, y then already hold a maximized frame, not the place before.
    const bool maximized_now = answer_or_no(window_->is_maximized());
    const bool was_maximized = last_move_maximized_->value_or(record->maximized);
    *last_move_maximized_ = maximized_now;
    if (!(maximized_now && was_maximized)) {
        record->prev_x = record->x;
        record->prev_y = record->y;
    }
    record->x = position.x;
    record->y = position.y;
}

void WindowTracker::on_resized(platform::PhysicalSize size) const {
    if (!aspects_.has(Aspect::Size)) return;
    if (guard_->restoring()) return;
    if (is_minimized() || counts_as_maximized() || laid_out_by_desktop()) return;
    auto records = cache_->lock();
    WindowSnapshot* record = records.find(key_);
    if (!record) return;
    record->width = size.width;
    record->height = size.height;
}

bool WindowTracker::is_minimized() const { return answer_or_no(window_->is_minimized()); }

bool WindowTracker::laid_out_by_desktop() const {
    return answer_or_no(window_->is_fullscreen()) || answer_or_no(window_->is_tiled());
}

bool WindowTracker::counts_as_maximized() const {
    return answer_or_no(window_->is_decorated()) && answer_or_no(window_->is_resizable()) &&
           answer_or_no(window_->is_maximized());
}

}  // namespace zarn::services
