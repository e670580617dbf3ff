/*
 * Builds the application on a fake platform and runs its loop to the end while a test's callbacks
 * act inside it. Window labels become window definitions, the window-state service and the
 * optional set-up hook go into the builder, and the ready event then starts the callbacks. The
 * platform and the app are members, so both can still be examined after run() returns; the app
 * exists only once run() has built it.
 */
#include "tests/unit/desktop/program_harness.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "desktop/src/lib/hooks.h"
#include "shell/app/app_builder.h"
#include "tests/support/test_description.h"

namespace zarn::testing {

ProgramHarness::ProgramHarness(std::vector<std::string> window_labels, SetupHookChoice setup_hook)
    : window_labels_(std::move(window_labels)), setup_hook_(setup_hook) {}

int ProgramHarness::run(const std::function<void()>& scenario, const std::function<void()>& at_ready) {
    app::AppDescription description = testing::make_test_description();
    for (const auto& label : window_labels_) {
        app::WindowDefinition window;
        window.label = label;
        window.title = "Zarn";
        window.width = 1280;
        window.height = 800;
        description.config.windows.push_back(window);
    }
    auto service = std::make_unique<services::WindowStateService>();
    // Ownership of the service moves to the builder below, so this plain pointer is kept for the
    // save callback given to the set-up hook.
    services::WindowStateService* state = service.get();
    app::AppBuilder builder;
    builder.enable_default_menu(false).directory_environment(directories_.view()).add_service(std::move(service));
    if (setup_hook_ == SetupHookChoice::Installed) {
        auto hook = desktop::make_setup_hook(kHostedAppUrl,
                                             [state] { return state->save_states(services::SnapshotAspects::all()); });
        // before_setup_ is read when the hook fires, so a step has to be set before run() reaches
        // that point.
        builder.setup([this, hook = std::move(hook)](app::App& app) {
            if (before_setup_) before_setup_();
            return hook(app);
        });
    }
    auto built = builder.build(platform_, std::move(description));
    if (!built) throw std::runtime_error("build failed: " + built.error().message);
    app_ = std::move(built).value();
    return app_->run([&](app::App& app, const app::RunEvent& event) {
        desktop::run_event_hook(app, event);
        if (!std::holds_alternative<app::ReadyEvent>(event)) return;
        if (at_ready) at_ready();
        // Posted, not called, because the close handler is not yet in effect during the ready
        // event.
        if (scenario) platform_.post(scenario);
    });
}

platform::FakeWindow& ProgramHarness::fake(const std::string& label) {
    platform::FakeWindow* window = platform_.window(label);
    if (!window) throw std::runtime_error("no open window " + label);
    return *window;
}

std::vector<std::string> ProgramHarness::log_since(std::size_t from) {
    // `from` must not exceed the log's size; a mark equal to it gives an empty list.
    const auto& log = platform_.log();
    return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
}

std::optional<std::string> read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, which tests tell apart from an empty file's "".
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace zarn::testing
