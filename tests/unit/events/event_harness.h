#pragma once
// An application on the fake backend with three windows for the event
// tests: "main" and "second", whose local pages (and pages of
// https://app.zarn.to) may use the event commands, and "outsider", which
// has no grant. The test body runs once the windows exist; it calls
// commands as a window's top-frame page and reads what each window's page
// was handed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/app/app.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/recording_reply.h"

namespace zarn::app::test {

inline constexpr const char* kRemotePage = "https://app.zarn.to/reader";
inline constexpr const char* kForeignPage = "https://elsewhere.example/";

class EventHarness {
public:
    // Builds the application and runs `body` inside its event loop.
    void run(const std::function<void(EventHarness&)>& body);

    App& app() { return *app_; }
    platform::FakeWindow& window(const std::string& label);

    // Calls "plugin:event|<command>" from the page of `label`.
    testing::ReplyRecord call(const std::string& label, const std::string& command, const nlohmann::json& args);
    // Listens from the page of `label` and returns the listener id (0 when
    // the call was refused).
    std::uint64_t listen(const std::string& label, const std::string& event, std::uint32_t handler,
                         const nlohmann::json& target = nullptr);

    // What the page of `label` was handed, parsed, since the last look.
    std::vector<nlohmann::json> take_deliveries(const std::string& label);
    // The handler numbers the page of `label` was asked to call, since the
    // last look, in order.
    std::vector<std::uint32_t> take_handlers(const std::string& label);

    // A new document commits in `label` (a navigation or reload).
    void navigate(const std::string& label, const std::string& url);

private:
    platform::FakePlatform platform_;
    std::unique_ptr<App> app_;
};

}  // namespace zarn::app::test
