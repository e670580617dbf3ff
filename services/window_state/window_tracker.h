#pragma once
// Follows one window's close requests, moves and resizes into its record.
// Installed as the window's event handler; runs on the main thread, where
// the window shell delivers window events.

#include <memory>
#include <optional>
#include <string>

#include "services/window_state/pending_restore_moves.h"
#include "services/window_state/snapshot_cache.h"
#include "services/window_state/window_snapshot.h"
#include "shell/platform/platform_window.h"
#include "shell/platform/window_events.h"

namespace zarn::services {

class WindowTracker {
public:
    // `window`, `cache`, `guard` and `restore_moves` must outlive the
    // tracker; the window owns it as one of its event handlers, and the
    // service that owns the rest outlives every window.
    WindowTracker(const platform::PlatformWindow& window, SnapshotCache& cache, RestoreGuard& guard,
                  PendingRestoreMoves& restore_moves, std::string key, SnapshotAspects aspects);

    void operator()(const platform::WindowEvent& event) const;

private:
    // A close request captures the window; it neither allows nor prevents
    // the close, and the file is not written here.
    void on_close_requested() const;
    void on_moved(platform::PhysicalPosition position) const;
    void on_resized(platform::PhysicalSize size) const;

    // Failing queries count as "no".
    bool is_minimized() const;
    bool counts_as_maximized() const;
    // Full screen or tiled: the frame is the screen's or the layout's.
    bool laid_out_by_desktop() const;

    const platform::PlatformWindow* window_;
    SnapshotCache* cache_;
    RestoreGuard* guard_;
    PendingRestoreMoves* restore_moves_;
    std::string key_;
    SnapshotAspects aspects_;
    // Whether the window was maximized at the last move tracked; unknown
    // before the first, when the record (restored or not) says. Shared, as
    // the window may call a copy of its handler.
    std::shared_ptr<std::optional<bool>> last_move_maximized_ = std::make_shared<std::optional<bool>>();
};

}  // namespace zarn::services
