#pragma once
// The reader's zoom, named "zoom" among the services. It keeps each
// window's page zoom on the fixed steps of zoom_steps.h and remembers it by
// window label across runs in "<user config dir>/<app identifier>/<file
// name>", beside the window-state file:
//
// - set-up reads the file (a missing, unreadable or malformed file, or a
//   level out of range: every window starts at 100%, and the file stays as
//   it is until a level changes);
// - a new window gets its level before it is first shown, while its first
//   page is still loading, so no page is drawn at another size first;
// - a zoom gesture (platform::ZoomChange) moves the window to the next
//   step, or back to 100%; a change is written after `save_delay`, so a
//   turn of the wheel over several steps writes once;
// - at the application's exit a change not yet written is written.
//
// It offers no page commands. Writing failures (a directory that cannot be
// created, a file that cannot be replaced) are dropped: the level still
// applies for this run, and the next change or the exit tries again.
//
// Main-thread only, like every hook of the shell.

#include <chrono>
#include <memory>
#include <string>

#include "services/zoom/zoom_state_file.h"
#include "shell/app/service.h"

namespace zarn::services {

struct ZoomSettings {
    // Name of the file inside the configuration directory.
    std::string file_name = ".zoom-state.json";
    // How long a change waits before it is written; changes within that
    // time are written together.
    std::chrono::milliseconds save_delay{500};
};

class ZoomService : public app::Service {
public:
    explicit ZoomService(ZoomSettings settings = {});
    ZoomService(const ZoomService&) = delete;
    ZoomService& operator=(const ZoomService&) = delete;

    std::string_view name() const override { return "zoom"; }
    Result<void> setup(app::App& app, const std::string& settings) override;
    void on_window_created(app::App& app, app::Window& window) override;
    void on_zoom_request(app::App& app, app::Window& window, platform::ZoomChange change) override;
    void on_event(app::App& app, const app::RunEvent& event) override;

    // The level of the window labelled `label`: its last change, or what
    // the file says, else 100%.
    double level(const std::string& label) const;

    // Replaces the file with every level known, creating the configuration
    // directory when it is missing.
    Result<void> save();

private:
    void schedule_save();

    ZoomSettings settings_;
    app::App* app_ = nullptr;  // set in setup; the app owns this service
    ZoomLevels levels_;
    // A level changed since the file was last written.
    bool unsaved_ = false;
    bool save_scheduled_ = false;
    // Scheduled saves hold it weakly: one that comes due after the service
    // has gone does nothing.
    std::shared_ptr<ZoomService*> self_ = std::make_shared<ZoomService*>(this);
};

}  // namespace zarn::services
