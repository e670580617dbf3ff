/*
 * Puts a window back to its saved record, or records the window as it stands when there is nothing
 * to apply. restore_window takes both locks, looks the record up and hands it to apply_snapshot,
 * which issues the window operations in a fixed order and reports whether to show the window.
 * restore_position registers the expected report ahead of each move, so that tracking can
 * recognize it. Showing and focusing come last, after the record has been applied.
 */
#include "services/window_state/window_restore.h"

#include <cstdint>

#include "services/window_state/window_capture.h"

namespace zarn::services {
namespace {

// The far edges are outside, so monitors side by side never share a corner: with left 0 and width
// 1920, cx 1919 is inside and cx 1920 is not.
bool corner_inside(std::int64_t cx, std::int64_t cy, const platform::Monitor& monitor) {
    const std::int64_t left = monitor.position.x;
    const std::int64_t top = monitor.position.y;
    return left <= cx && cx < left + monitor.size.width && top <= cy && cy < top + monitor.size.height;
}

// Moves the frame once for every monitor the saved rectangle meets; a
// maximized record goes back to where the window was before maximizing.
Result<void> restore_position(platform::PlatformWindow& window, const platform::Platform& platform,
                              const WindowSnapshot& saved, PendingRestoreMoves& moves, std::string_view key) {
    auto monitors = platform.monitors();
    if (!monitors) return std::move(monitors).error();
    const platform::PhysicalPosition target = saved.maximized ? platform::PhysicalPosition{saved.prev_x, saved.prev_y}
                                                              : platform::PhysicalPosition{saved.x, saved.y};
    for (const auto& monitor : *monitors) {
        // A rectangle that meets no monitor, such as one saved on a screen since unplugged, causes
        // no move and the window stays where it is. One that spans two monitors causes two moves
        // to the same target.
        if (!rectangle_meets_monitor(saved, monitor)) continue;
        // Expected before the move: some window systems report it from
        // inside the call.
        moves.expect(key, target);
        if (auto ok = window.set_outer_position(target); !ok) return ok;
    }
    return success();
}

// Applies a saved record; returns whether the window is to be shown.
Result<bool> apply_snapshot(platform::PlatformWindow& window, const platform::Platform& platform,
                            const WindowSnapshot& saved, SnapshotAspects aspects, PendingRestoreMoves& moves,
                            std::string_view key) {
    if (aspects.has(Aspect::Decorations)) {
        if (auto ok = window.set_decorations(saved.decorated); !ok) return std::move(ok).error();
    }
    if (aspects.has(Aspect::Position)) {
        if (auto ok = restore_position(window, platform, saved, moves, key); !ok) return std::move(ok).error();
    }
    if (aspects.has(Aspect::Size)) {
        if (auto ok = window.set_inner_size({saved.width, saved.height}); !ok) return std::move(ok).error();
    }
    // A false flag does not un-maximize a window created maximized.
    if (aspects.has(Aspect::Maximized) && saved.maximized) {
        // Comes after the move and the resize, so those are not issued on a window this restore
        // has already enlarged.
        if (auto ok = window.maximize(); !ok) return std::move(ok).error();
    }
    // Unlike maximized, a false flag is applied too.
    if (aspects.has(Aspect::Fullscreen)) {
        if (auto ok = window.set_fullscreen(saved.fullscreen); !ok) return std::move(ok).error();
    }
    return saved.visible;
}

}  // namespace

bool rectangle_meets_monitor(const WindowSnapshot& saved, const platform::Monitor& monitor) {
    // Widening to 64 bits keeps negative coordinates right: x -1000 with width 800 gives right
    // -200, where 32-bit unsigned addition would give 4294967096.
    const std::int64_t left = saved.x;
    const std::int64_t top = saved.y;
    const std::int64_t right = left + saved.width;
    const std::int64_t bottom = top + saved.height;
    return corner_inside(left, top, monitor) || corner_inside(right, top, monitor) ||
           corner_inside(left, bottom, monitor) || corner_inside(right, bottom, monitor);
}

Result<void> restore_window(platform::PlatformWindow& window, const platform::Platform& platform, SnapshotCache& cache,
                            RestoreGuard& guard, PendingRestoreMoves& moves, std::string_view key,
                            SnapshotAspects aspects) {
    // Guard first, then cache: the one order every holder of both follows.
    auto held = guard.hold();
    // Held to the end because `saved` points into the map. The mutex is not recursive, so code
    // that runs on this thread from inside a window operation must not lock the cache.
    auto records = cache.lock();
    // Done under the guard, so it cannot drop a move that another thread's restore is still
    // registering.
    moves.restore_started(key);
    bool show = true;
    const WindowSnapshot* saved = records.find(key);
    if (saved && !saved->is_empty()) {
        auto applied = apply_snapshot(window, platform, *saved, aspects, moves, key);
        if (!applied) return std::move(applied).error();
        show = *applied;
    } else {
        // Runs before the record is written, so a failing query leaves the map as it was.
        auto present = present_state(window, aspects);
        if (!present) return std::move(present).error();
        (*records)[std::string(key)] = *present;
    }
    if (aspects.has(Aspect::Visible) && show) {
        if (auto ok = window.show(); !ok) return ok;
        if (auto ok = window.focus(); !ok) return ok;
    }
    return success();
}

}  // namespace zarn::services
