/*
 * Runs a real application on the fake platform and gives tests a grip on its window-state service.
 * `run` sets both `service_` and `app_`, so `command` needs a `run` before it, while the file
 * helpers only touch the disk and can seed the state before a run or inspect it afterwards. Set-up
 * failures throw, which ends the test there instead of letting it go on with a null pointer.
 */
#include "tests/unit/window_state/window_state_harness.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shell/app/app_builder.h"
#include "tests/support/recording_reply.h"
#include "tests/support/test_description.h"

namespace zarn::testing {

app::WindowDefinition main_window_definition() {
    app::WindowDefinition main;
    main.label = "main";
    main.title = "Zarn";
    main.width = 1280;
    main.height = 800;
    main.x = 5;
    main.y = 7;
    return main;
}

services::WindowSnapshot snapshot(std::uint32_t width, std::uint32_t height, std::int32_t x, std::int32_t y,
                                  std::int32_t prev_x, std::int32_t prev_y, bool maximized, bool visible,
                                  bool decorated, bool fullscreen) {
    // The values are matched by position: two of the four flags swapped would still compile.
    return {width, height, x, y, prev_x, prev_y, maximized, visible, decorated, fullscreen};
}

WindowStateHarness::WindowStateHarness(services::WindowStateSettings settings,
                                       std::vector<app::WindowDefinition> windows)
    : settings_(std::move(settings)), windows_(std::move(windows)) {}

void WindowStateHarness::write_file(const std::string& content) const {
    // An output stream creates the file but not its parent directories.
    std::filesystem::create_directories(app_dir());
    std::ofstream out(file_path(), std::ios::binary | std::ios::trunc);
    out << content;
    // Also catches a failed open, since writing to a failed stream leaves it failed.
    if (!out) throw std::runtime_error("could not write " + file_path());
}

std::optional<std::string> WindowStateHarness::read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    // An empty file sets the fail bit on `content`, yet `str()` still gives "", so empty stays
    // distinct from absent.
    content << in.rdbuf();
    return content.str();
}

void WindowStateHarness::run(const std::function<void()>& scenario) {
    app::AppDescription description = testing::make_test_description();
    description.config.windows = windows_;
    auto service = std::make_unique<services::WindowStateService>(settings_);
    // Taken before the move below empties `service`; the pointer doesn't own the service.
    service_ = service.get();
    app::AppBuilder builder;
    builder.enable_default_menu(false).directory_environment(directories_.view()).add_service(std::move(service));
    auto built = builder.build(platform_, std::move(description));
    if (!built) throw std::runtime_error("build failed: " + built.error().message);
    app_ = std::move(built).value();
    // Posted from the ready event, the scenario runs after the windows'
    // event handlers are registered, which are posted while they are made.
    (void)app_->run([this, &scenario](app::App&, const app::RunEvent& event) {
        // An empty scenario is skipped because calling an empty `std::function` throws.
        if (std::holds_alternative<app::ReadyEvent>(event) && scenario) platform_.post(scenario);
    });
}

platform::FakeWindow& WindowStateHarness::fake(const std::string& label) {
    platform::FakeWindow* window = platform_.window(label);
    if (!window) throw std::runtime_error("no open window " + label);
    return *window;
}

CommandAnswer WindowStateHarness::command(const std::string& name, app::CommandArgs args) {
    // Shared because the reply moves into the call, while the results are read here afterwards.
    auto record = std::make_shared<ReplyRecord>();
    app::CommandCall call{"plugin:window-state|" + name, std::move(args), app_->get_window("main"),
                          app::CommandReply(std::make_unique<RecordingReply>(record))};
    CommandAnswer answer;
    answer.handled = service_->handle_command(*app_, name, call);
    answer.answers = record->answers;
    answer.ok = record->ok;
    answer.json = record->json;
    return answer;
}

}  // namespace zarn::testing
