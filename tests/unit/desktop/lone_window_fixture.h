#pragma once
// A built application on the fake platform and one window "main" of it that
// the loop never created, for calling the program's hooks and commands
// directly.

#include <gtest/gtest.h>

#include <memory>

#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/test_description.h"

namespace zarn::desktop {

class LoneWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ =
            std::move(app::AppBuilder().enable_default_menu(false).build(platform_, testing::make_test_description()))
                .value();
        platform::WindowOptions options;
        options.label = "main";
        auto native = platform_.create_window(options, {});
        fake_window_ = platform_.window("main");
        window_ = std::make_shared<app::Window>("main", std::move(native).value(), platform_, app_->affinity());
    }

    platform::FakePlatform platform_;
    std::unique_ptr<app::App> app_;
    platform::FakeWindow* fake_window_ = nullptr;
    std::shared_ptr<app::Window> window_;
};

}  // namespace zarn::desktop
