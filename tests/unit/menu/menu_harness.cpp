/*
 * Builds an application on the fake platform and sends commands to its menu service. The
 * constructor registers a setup step, builds the app and listens for menu events; run stores the
 * test's steps and starts the loop, where setup shows the window and calls them. Each command goes
 * through call, which records the reply, while ok and refusal add the expected outcome. Steps must
 * be stored before the loop starts, because setup reads them then.
 */
#include "tests/unit/menu/menu_harness.h"

#include <gtest/gtest.h>

#include "shell/app/app_builder.h"
#include "tests/support/recording_reply.h"
#include "tests/support/test_description.h"

namespace zarn::app::testing {

using nlohmann::json;

MenuHarness::MenuHarness() {
    AppBuilder builder;
    builder.setup([this](App&) -> Result<void> {
        if (auto shown = window().show(); !shown) return shown;
        if (steps_) steps_();
        return success();
    });
    auto description = zarn::testing::make_test_description({.main_window = zarn::testing::MainWindow::Added});
    auto app = builder.build(platform_, std::move(description));
    if (!app) {
        ADD_FAILURE() << app.error().message;
        return;
    }
    app_ = std::move(app).value();
    (void)app_->events().listen("zarn://menu-item", EventTarget::any(),
                                [chosen = chosen_](std::string_view, const json& payload) {
                                    // The lambda's own shared pointer keeps the list alive:
                                    // chosen_ is destroyed before app_, which may still hold the
                                    // listener.
                                    chosen->push_back(payload.value("id", std::string("<no id>")));
                                });
}

MenuHarness::~MenuHarness() = default;

void MenuHarness::run(std::function<void()> steps) {
    steps_ = std::move(steps);
    // After a failed build app_ is null; the constructor has already reported that.
    if (app_) app_->run({});
}

MenuAnswer MenuHarness::call(const std::string& command, json args) {
    auto record = std::make_shared<zarn::testing::ReplyRecord>();
    CommandCall call{"plugin:menu|" + command, std::move(args), app_->get_window("main"),
                     CommandReply(std::make_unique<zarn::testing::RecordingReply>(record))};
    Service* menu = app_->service("menu");
    if (!menu || !menu->handle_command(*app_, command, call)) return {false, "command not handled"};
    // A command has to answer exactly once, before handle_command returns.
    EXPECT_EQ(record->answers, 1) << command;
    return {record->ok, json::parse(record->json)};
}

json MenuHarness::ok(const std::string& command, json args) {
    MenuAnswer answer = call(command, args);
    EXPECT_TRUE(answer.ok) << command << " " << args.dump() << ": " << answer.value.dump();
    return answer.value;
}

std::string MenuHarness::refusal(const std::string& command, json args) {
    MenuAnswer answer = call(command, args);
    EXPECT_FALSE(answer.ok) << command << " " << args.dump() << " answered " << answer.value.dump();
    return answer.value.is_string() ? answer.value.get<std::string>() : answer.value.dump();
}

}  // namespace zarn::app::testing
