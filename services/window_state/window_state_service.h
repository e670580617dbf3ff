#pragma once
// The window-state service, named "window-state" on the page bridge. It
// remembers every window's size, position and state flags by label in one
// file, "<user config dir>/<app identifier>/<file name>":
//
// - set-up reads the file into the cache (any failure: an empty cache);
// - a new window is restored from its record (or its present state is
//   recorded) and then tracked: close requests capture it, moves and
//   resizes update its record (no size of a maximized, full-screen or
//   tiled frame, no place of a full-screen or tiled one, no move a restore
//   made, however late reported); where the platform cannot place windows
//   (Wayland) positions are neither read nor written;
// - `save_states` captures every open window that has a record and writes
//   the whole cache; the application's exit runs it with the configured
//   aspects, and a program's close handler may call it, e.g.
//   `service.save_states(SnapshotAspects::all())`;
// - page commands `filename`, `save_window_state` and `restore_state`.
//
// Threads: every hook and operation runs on the main thread. Commands run
// there too, since this shell has no worker pool, so no lock of the service
// is ever held across a wait for the main thread. The cache and guard are
// locks all the same, taken guard first, so the service stays correct if
// commands ever move to worker threads.

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "services/window_state/pending_restore_moves.h"
#include "services/window_state/snapshot_cache.h"
#include "services/window_state/window_snapshot.h"
#include "shell/app/service.h"

namespace zarn::services {

struct WindowStateSettings {
    // Name of the file inside the configuration directory.
    std::string file_name = ".window-state.json";
    // Used for the restore at creation, tracking, the exit save, and by the
    // commands when they are given no flags.
    SnapshotAspects aspects = SnapshotAspects::all();
    // Keys that are neither restored nor tracked.
    std::set<std::string, std::less<>> deny_list;
    // Keys that are tracked but not restored when their window is created.
    std::set<std::string, std::less<>> skip_initial_restore;
    // When set, a key it rejects is neither restored nor tracked.
    std::function<bool(const std::string& key)> filter;
    // When set, maps a window's label to its key in the cache and the file.
    std::function<std::string(const std::string& label)> label_mapping;
};

class WindowStateService : public app::Service {
public:
    explicit WindowStateService(WindowStateSettings settings = {});
    ~WindowStateService() override;

    std::string_view name() const override { return "window-state"; }
    Result<void> setup(app::App& app, const std::string& settings) override;
    void on_window_created(app::App& app, app::Window& window) override;
    void on_event(app::App& app, const app::RunEvent& event) override;
    bool handle_command(app::App& app, std::string_view command, app::CommandCall& call) override;

    // Captures every open window that has a record into it and replaces the
    // file with the whole cache. Fails, writing nothing, when the
    // configuration directory is unknown or a capture fails; fails after
    // creating directories when the file cannot be written, leaving the old
    // file as it was.
    Result<void> save_states(SnapshotAspects aspects);

    // Applies the window's saved record, or records its present state when
    // nothing is saved.
    Result<void> restore_window(app::Window& window, SnapshotAspects aspects);

    // Updates `snapshot` in place from the live window.
    static Result<void> capture_window(const app::Window& window, WindowSnapshot& snapshot, SnapshotAspects aspects);

    const WindowStateSettings& settings() const { return settings_; }
    // The cache key of a window label.
    std::string key_for(const std::string& label) const;
    // A copy of the cache, for callers that need to look without a window.
    SnapshotRecords records();

private:
    void attach(app::Window& window);
    void save_window_state_command(app::CommandCall& call);
    void restore_state_command(app::App& app, app::CommandCall& call);
    // Drops the position aspect where the platform cannot place windows:
    // positions there are neither read nor written, and what the file
    // holds stays for a desktop that can.
    SnapshotAspects placeable(SnapshotAspects aspects) const;

    WindowStateSettings settings_;
    app::App* app_ = nullptr;  // set in setup; the app owns this service
    RestoreGuard guard_;
    PendingRestoreMoves restore_moves_;
    SnapshotCache cache_;
};

}  // namespace zarn::services
