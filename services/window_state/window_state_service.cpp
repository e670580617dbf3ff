/*
 * Ties the window-state service to the life of the app: setup loads the file into the cache,
 * attach restores a new window and starts tracking it, and the exit event saves. The cache is the
 * meeting point, since restores and trackers work on its records and save_states refreshes them
 * from the open windows before writing. Records are found by mapped key rather than by raw label.
 * Restoring and saving need setup to have run first, because both reach the platform through app_.
 */
#include "services/window_state/window_state_service.h"

#include <variant>

#include "services/window_state/file/state_file_format.h"
#include "services/window_state/window_capture.h"
#include "services/window_state/window_restore.h"
#include "services/window_state/window_tracker.h"
#include "shell/app/app.h"
#include "shell/core/file_io.h"

namespace zarn::services {

WindowStateService::WindowStateService(WindowStateSettings settings) : settings_(std::move(settings)) {}

WindowStateService::~WindowStateService() = default;

// Labels that map to the same key share one record.
std::string WindowStateService::key_for(const std::string& label) const {
    return settings_.label_mapping ? settings_.label_mapping(label) : label;
}

// The temporary lock lives until the return value has been copied, so the copy is made entirely
// under the lock.
SnapshotRecords WindowStateService::records() { return *cache_.lock(); }

Result<void> WindowStateService::setup(app::App& app, const std::string& /*settings*/) {
    // Set before the early returns below, so restoring and saving work even when no file could be
    // read.
    app_ = &app;
    // Any failure (no configuration directory, no file, a malformed file)
    // leaves the cache empty without a word; the next save writes this
    // run's records only.
    auto directory = app.config_directory();
    if (!directory) return success();
    auto text = read_whole_file(*directory + "/" + settings_.file_name);
    if (!text) return success();
    auto records = parse_state_file(*text);
    if (!records) return success();
    *cache_.lock() = std::move(records).value();
    return success();
}

void WindowStateService::on_window_created(app::App& /*app*/, app::Window& window) { attach(window); }

void WindowStateService::attach(app::Window& window) {
    const std::string key = key_for(window.label());
    if (settings_.deny_list.contains(key)) return;
    if (settings_.filter && !settings_.filter(key)) return;
    // The error is dropped on purpose of order: a window whose restore failed still gets a record
    // and a tracker below.
    if (!settings_.skip_initial_restore.contains(key)) (void)restore_window(window, settings_.aspects);
    {
        // save_states visits only keys already in the map, so a window whose restore was skipped
        // or failed needs an entry here. The empty value makes a later restore take the window's
        // present state. The block releases the lock before the handler is registered.
        auto records = cache_.lock();
        if (!records.find(key)) (*records)[key] = WindowSnapshot{};
    }
    // The window keeps the tracker among its handlers; the service, which
    // owns the cache and the guard, outlives every window of the app.
    window.on_window_event(
        WindowTracker(window.native(), cache_, guard_, restore_moves_, key, placeable(settings_.aspects)));
}

void WindowStateService::on_event(app::App& /*app*/, const app::RunEvent& event) {
    if (std::holds_alternative<app::ExitEvent>(event)) (void)save_states(settings_.aspects);
}

SnapshotAspects WindowStateService::placeable(SnapshotAspects aspects) const {
    // Where the platform does not place windows, position is neither restored, tracked nor
    // captured, and the saved x and y stay as loaded.
    if (app_ && !app_->platform().places_windows()) return aspects.without(Aspect::Position);
    return aspects;
}

Result<void> WindowStateService::restore_window(app::Window& window, SnapshotAspects aspects) {
    if (!app_) return make_error("the window-state service is not set up");
    return services::restore_window(window.native(), app_->platform(), cache_, guard_, restore_moves_,
                                    key_for(window.label()), placeable(aspects));
}

Result<void> WindowStateService::capture_window(const app::Window& window, WindowSnapshot& snapshot,
                                                SnapshotAspects aspects) {
    return services::capture_window(window.native(), snapshot, aspects);
}

Result<void> WindowStateService::save_states(SnapshotAspects aspects) {
    if (!app_) return make_error("the window-state service is not set up");
    auto directory = app_->config_directory();
    if (!directory) return std::move(directory).error();
    const auto windows = app_->windows();
    // Held through the file write, so two saves cannot interleave and the text matches the records
    // just captured.
    auto records = cache_.lock();
    for (auto& [key, snapshot] : *records) {
        for (const auto& window : windows) {
            // A record that no open window matches is not refreshed but is still written, so
            // closed windows keep their last state.
            if (key_for(window->label()) != key) continue;
            // A failing query ends the save before the file is touched; records refreshed so far
            // stay changed in the cache.
            if (auto ok = capture_window(*window, snapshot, placeable(aspects)); !ok) return ok;
            // The first window with this key supplies the record; others sharing the key are not
            // read.
            break;
        }
    }
    if (auto ok = create_directories(*directory); !ok) return ok;
    return replace_file_atomically(*directory + "/" + settings_.file_name, write_state_file(*records));
}

}  // namespace zarn::services
