#pragma once
// An application on the fake backend with two windows, "main" and "other",
// whose permission table grants the window and webview commands to local
// pages of windows matching the glob "main*" only. A test body runs once
// both windows exist and sends page calls from either window's top frame;
// each call is dispatched, and answered, before `call` returns.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app/app.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/recording_reply.h"

namespace zarn::testing {

class TwoWindowSession {
public:
    TwoWindowSession(app::App& app, platform::FakePlatform& platform) : app_(app), platform_(platform) {}

    app::App& app() { return app_; }
    platform::FakePlatform& platform() { return platform_; }
    platform::FakeWindow& window(const std::string& label);

    // Sends `command` with `args` from a local page in the window `caller`.
    ReplyRecord call(const std::string& caller, const std::string& command, const nlohmann::json& args = {});

private:
    app::App& app_;
    platform::FakePlatform& platform_;
};

// Builds the application, runs `body` from its set-up hook and returns
// whether the application was built and ran.
bool run_two_window_session(const std::function<void(TwoWindowSession&)>& body);

}  // namespace zarn::testing
