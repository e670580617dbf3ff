#pragma once
// Applying a saved snapshot to a window, or recording the window's present
// state when nothing is saved. Main-thread only: it issues window
// operations.

#include <string_view>

#include "services/window_state/pending_restore_moves.h"
#include "services/window_state/snapshot_cache.h"
#include "services/window_state/window_snapshot.h"
#include "shell/core/result.h"
#include "shell/platform/platform.h"

namespace zarn::services {

// Whether a saved rectangle is (partly) on a monitor: at least one of its
// four corners lies inside the monitor's whole area, the right and bottom
// edges excluded. No scale factor is applied.
bool rectangle_meets_monitor(const WindowSnapshot& saved, const platform::Monitor& monitor);

// Restores `window` from the record under `key`, holding the guard and then
// the cache lock for the whole run. A record that is absent or empty is
// replaced by the window's present state. Shows and focuses the window when
// the visible aspect is set and the record says visible (or nothing was
// saved); never hides it. The first failing operation ends the restore with
// its error, keeping what was already applied. The move it makes is left
// in `moves`, so tracking knows its report when it comes after the end.
Result<void> restore_window(platform::PlatformWindow& window, const platform::Platform& platform, SnapshotCache& cache,
                            RestoreGuard& guard, PendingRestoreMoves& moves, std::string_view key,
                            SnapshotAspects aspects);

}  // namespace zarn::services
