#pragma once
// Reading a live window into a snapshot. Main-thread only, like every
// query of a platform window.

#include "services/window_state/window_snapshot.h"
#include "shell/core/result.h"
#include "shell/platform/platform_window.h"

namespace zarn::services {

// Updates `snapshot` in place from `window` for the given aspects. A
// minimized, maximized, full-screen or tiled window keeps the size and
// position last stored,
// a 0 x 0 content size is never stored, and prev_x / prev_y are never
// touched. The first failing query ends the capture with its error; fields
// set before it stay set.
Result<void> capture_window(const platform::PlatformWindow& window, WindowSnapshot& snapshot, SnapshotAspects aspects);

// The window's present state for the given aspects, starting from the empty
// snapshot, for a window that has nothing saved. prev_x / prev_y stay 0.
Result<WindowSnapshot> present_state(const platform::PlatformWindow& window, SnapshotAspects aspects);

}  // namespace zarn::services
