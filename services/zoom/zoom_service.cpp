/*
 * Holds the zoom level of each window label and applies changes to the native window. Setup fills
 * the map from the file, window creation reads it, and a zoom request updates it once the window
 * has taken the new level. Two flags steer writing: one says the map is newer than the file, the
 * other that a timer is pending. The timer and the exit event both end in the same save.
 */
#include "services/zoom/zoom_service.h"

#include <variant>

#include "services/zoom/zoom_steps.h"
#include "shell/app/app.h"
#include "shell/core/file_io.h"

namespace zarn::services {

ZoomService::ZoomService(ZoomSettings settings) : settings_(std::move(settings)) {}

Result<void> ZoomService::setup(app::App& app, const std::string& /*settings*/) {
    app_ = &app;
    // Whatever fails, the windows start at 100% and the file is left alone
    // until a level changes.
    auto directory = app.config_directory();
    if (!directory) return success();
    auto text = read_whole_file(*directory + "/" + settings_.file_name);
    if (!text) return success();
    auto levels = parse_zoom_file(*text);
    if (levels) levels_ = std::move(levels).value();
    return success();
}

double ZoomService::level(const std::string& label) const {
    auto found = levels_.find(label);
    return found == levels_.end() ? kDefaultZoom : found->second;
}

void ZoomService::on_window_created(app::App& /*app*/, app::Window& window) {
    // The view already shows its first page at 100%; anything else must
    // reach it before the first frame.
    const double saved = level(window.label());
    if (saved != kDefaultZoom) (void)window.native().set_zoom(saved);
}

void ZoomService::on_zoom_request(app::App& app, app::Window& window, platform::ZoomChange change) {
    app.affinity().check("ZoomService::on_zoom_request");
    const double current = level(window.label());
    const double next = zoom_after(change, current);
    // Exact comparison is enough because stored levels are always steps: zooming in at 3.0 gives
    // 3.0 again, so nothing is applied or written.
    if (next == current) return;
    // A failed call leaves the map unchanged, so the next gesture starts from the same level.
    if (!window.native().set_zoom(next)) return;
    levels_[window.label()] = next;
    unsaved_ = true;
    schedule_save();
}

void ZoomService::on_event(app::App& /*app*/, const app::RunEvent& event) {
    if (std::holds_alternative<app::ExitEvent>(event) && unsaved_) (void)save();
}

void ZoomService::schedule_save() {
    // The delay counts from the first change and is not restarted: with 500 ms, changes at 0 and
    // 400 ms are both written at about 500.
    if (save_scheduled_ || !app_) return;
    save_scheduled_ = true;
    app_->platform().post_after(settings_.save_delay, [self = std::weak_ptr<ZoomService*>(self_)] {
        auto service = self.lock();
        if (!service) return;
        (*service)->save_scheduled_ = false;
        if ((*service)->unsaved_) (void)(*service)->save();
    });
}

Result<void> ZoomService::save() {
    if (!app_) return make_error("the zoom service is not set up");
    auto directory = app_->config_directory();
    if (!directory) return std::move(directory).error();
    if (auto ok = create_directories(*directory); !ok) return ok;
    if (auto ok = replace_file_atomically(*directory + "/" + settings_.file_name, write_zoom_file(levels_)); !ok)
        return ok;
    // Reached only after the file is replaced; an earlier return keeps the flag set, which is what
    // makes a later attempt happen.
    unsaved_ = false;
    return success();
}

}  // namespace zarn::services
