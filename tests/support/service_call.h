#pragma once
// Calls one command of a built-in service directly, as the bridge would
// after admitting it, and returns how it was answered. For unit tests of a
// service's commands on the fake backend.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app/app.h"
#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/recording_reply.h"
#include "tests/support/test_description.h"

namespace zarn::testing {

// An application with no windows on the fake backend, built but not run.
class ServiceHarness {
public:
    explicit ServiceHarness(std::string identifier = "to.zarn.test", app::paths::DirectoryEnvironment directories =
                                                                         app::paths::process_directory_environment()) {
        app::AppBuilder builder;
        builder.enable_default_menu(false).directory_environment(std::move(directories));
        auto built = builder.build(platform_, make_test_description({.identifier = std::move(identifier)}));
        if (built) app_ = std::move(built).value();
        else error_ = built.error().message;
    }

    app::App& app() { return *app_; }
    platform::FakePlatform& platform() { return platform_; }
    bool built() const { return app_ != nullptr; }
    const std::string& error() const { return error_; }

    // How `service`|`command` answered `args`; a command the service does
    // not have is rejected with "no such command".
    ReplyRecord call(const std::string& service, const std::string& command, app::CommandArgs args) {
        auto record = std::make_shared<ReplyRecord>();
        app::CommandCall call{"plugin:" + service + "|" + command, std::move(args), nullptr,
                              app::CommandReply(std::make_unique<RecordingReply>(record))};
        app::Service* target = app_->service(service);
        if (target && !target->handle_command(*app_, command, call)) call.reply.reject("no such command");
        return *record;
    }

    // The resolved value, or the text of a rejection prefixed "error: ".
    nlohmann::json answer(const std::string& service, const std::string& command, app::CommandArgs args) {
        auto record = call(service, command, std::move(args));
        auto value = nlohmann::json::parse(record.json, nullptr, false);
        if (record.answers != 1) return "error: answered " + std::to_string(record.answers) + " times";
        if (record.ok) return value;
        return "error: " + (value.is_string() ? value.get<std::string>() : record.json);
    }

private:
    platform::FakePlatform platform_;
    std::unique_ptr<app::App> app_;
    std::string error_;
};

}  // namespace zarn::testing
