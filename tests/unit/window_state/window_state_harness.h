#pragma once
// An application with the window-state service on the fake backend, its
// configuration directory in a fresh temporary directory, and helpers to
// seed and read the state file. `run` builds the app (set-up loads the
// file), creates its windows (attach restores them) and then runs a
// scenario while the windows are open and tracked; the loop then ends and
// the exit save runs.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/window_state/window_state_service.h"
#include "shell/app/app.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/fake_directory_environment.h"
#include "tests/unit/window_state/temp_dir.h"

namespace zarn::testing {

// The fake window definition used unless a test gives its own: 1280 x 800
// content at (5, 7), visible and focused, like the program's main window.
app::WindowDefinition main_window_definition();

struct CommandAnswer {
    bool handled = false;
    int answers = 0;
    bool ok = false;
    std::string json;  // the answer as JSON text
};

class WindowStateHarness {
public:
    explicit WindowStateHarness(services::WindowStateSettings settings = {},
                                std::vector<app::WindowDefinition> windows = {main_window_definition()});

    // <temp>/config/to.zarn.test/.window-state.json
    std::string config_dir() const { return dir_.path() + "/config"; }
    std::string app_dir() const { return config_dir() + "/to.zarn.test"; }
    std::string file_path() const { return app_dir() + "/.window-state.json"; }
    const TempDir& temp_dir() const { return dir_; }
    // Where the user's configuration folder is, from now on (the app reads
    // it at each use); "" makes it unknown.
    void set_config_home(std::string path) { directories_.variables["XDG_CONFIG_HOME"] = std::move(path); }

    void write_file(const std::string& content) const;
    std::optional<std::string> read_file() const { return read_text(file_path()); }
    static std::optional<std::string> read_text(const std::string& path);  // nothing when absent

    // Builds and runs the app; `scenario` runs once the windows are open
    // and tracked. Returns when the app has exited.
    void run(const std::function<void()>& scenario = {});

    platform::FakePlatform& platform() { return platform_; }
    app::App& app() { return *app_; }
    services::WindowStateService& service() { return *service_; }
    platform::FakeWindow& fake(const std::string& label = "main");
    services::SnapshotRecords records() { return service_->records(); }

    // Calls one of the service's page commands from the window `main`.
    CommandAnswer command(const std::string& name, app::CommandArgs args);

private:
    TempDir dir_;
    FakeDirectoryEnvironment directories_ = config_home_only(config_dir());
    services::WindowStateSettings settings_;
    std::vector<app::WindowDefinition> windows_;
    platform::FakePlatform platform_;
    std::unique_ptr<app::App> app_;
    services::WindowStateService* service_ = nullptr;
};

// A snapshot written field by field, in file order.
services::WindowSnapshot snapshot(std::uint32_t width, std::uint32_t height, std::int32_t x, std::int32_t y,
                                  std::int32_t prev_x, std::int32_t prev_y, bool maximized, bool visible,
                                  bool decorated, bool fullscreen);

}  // namespace zarn::testing
