#pragma once
// An application on the fake backend with one window, "main", for driving
// the menu service's commands the way the bridge does, and hearing the menu
// events it emits. Windows live while the loop runs, so a test's steps run
// inside `run`, once the window exists and is shown.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/app/app.h"
#include "shell/platform/fake/fake_platform.h"

namespace zarn::app::testing {

struct MenuAnswer {
    bool ok = false;
    nlohmann::json value;  // the answer, or the refusal's message
};

class MenuHarness {
public:
    MenuHarness();
    ~MenuHarness();

    void run(std::function<void()> steps);

    // Runs `plugin:menu|<command>` from the window "main".
    MenuAnswer call(const std::string& command, nlohmann::json args);
    // Like `call`, for commands that must succeed; fails the test otherwise.
    nlohmann::json ok(const std::string& command, nlohmann::json args);
    // The message of a command that must be refused.
    std::string refusal(const std::string& command, nlohmann::json args);

    App& app() { return *app_; }
    platform::FakePlatform& platform() { return platform_; }
    platform::FakeWindow& window() { return *platform_.window("main"); }
    // The ids that "zarn://menu-item" events carried, in order.
    const std::vector<std::string>& chosen_ids() const { return *chosen_; }

private:
    platform::FakePlatform platform_;
    std::unique_ptr<App> app_;
    std::function<void()> steps_;
    std::shared_ptr<std::vector<std::string>> chosen_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace zarn::app::testing
