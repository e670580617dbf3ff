#pragma once
// The program's application on the fake backend, wired as run() wires it:
// the window-state service, the set-up hook with its close handler and the
// run-event hook, with the configuration directory in a fresh temporary
// directory.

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

// Given verbatim to the set-up hook; the port shows nothing is reshaped.
inline constexpr const char* kHostedAppUrl = "https://app.example:8443";

enum class SetupHookChoice { Installed, LeftOut };

class ProgramHarness {
public:
    explicit ProgramHarness(std::vector<std::string> window_labels = {"main"},
                            SetupHookChoice setup_hook = SetupHookChoice::Installed);

    // <temp>/config/to.zarn.test/.window-state.json
    std::string state_file() const { return dir_.path() + "/config/to.zarn.test/.window-state.json"; }
    const TempDir& temp_dir() const { return dir_; }
    // Where the user's configuration folder is, from now on (the app reads
    // it at each use); "" makes it unknown.
    void set_config_home(std::string path) { directories_.variables["XDG_CONFIG_HOME"] = std::move(path); }

    // Builds the app and runs it with the program's run-event hook.
    // `at_ready` runs inside the ready event, right after the set-up hook;
    // `scenario` runs once the loop has gone on from there. Returns the
    // loop's exit code once the app has exited.
    int run(const std::function<void()>& scenario, const std::function<void()>& at_ready = {});

    // Runs `step` just before the set-up hook, once the windows exist.
    void before_setup_hook(std::function<void()> step) { before_setup_ = std::move(step); }

    platform::FakePlatform& platform() { return platform_; }
    app::App& app() { return *app_; }
    platform::FakeWindow& fake(const std::string& label = "main");
    // The backend calls logged since `from`.
    std::vector<std::string> log_since(std::size_t from);

private:
    TempDir dir_;
    FakeDirectoryEnvironment directories_ = config_home_only(dir_.path() + "/config");
    std::vector<std::string> window_labels_;
    SetupHookChoice setup_hook_;
    std::function<void()> before_setup_;
    platform::FakePlatform platform_;
    std::unique_ptr<app::App> app_;
};

std::optional<std::string> read_text(const std::string& path);

}  // namespace zarn::testing
