// The event service end to end in the real engine: a page of the hosted
// application (a local HTTPS server) listens, emits and unlistens through
// the page API, hears its window's events after a real move and resize of
// the GTK window, and reloads to check that its listeners went with the old
// document. The session runs once; each reported case is then its own test.
//
//   zarn_event_page_test --cert <PEM file> [--limit <seconds>] [GoogleTest flags]

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "shell/app/app.h"
#include "tests/page/bridge/page_session.h"
#include "tests/page/bridge/registered_tests.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

// The cases the page must report, each as {ok: true, detail}.
const std::vector<std::string> kPassingCases = {
    "emit reaches a listener until it unlistens",
    "emitTo reaches the addressed listeners only",
    "a throwing callback does not stop the others",
    "a delivery naming no callback is ignored",
    "a bad event name is refused",
    "window resized arrives after a real resize",
    "window moved arrives after a real move",
    "listeners die with their document",
};

// Test-only commands: change the real window, and count the page's
// listeners as the shell holds them.
bool window_commands(app::App& app, app::CommandCall& call) {
    const json* args = call.json_args();
    const json given = args && args->is_object() ? *args : json::object();
    if (call.name == "__test_resize") {
        auto done = call.window->native().set_inner_size({given.value("width", 0u), given.value("height", 0u)});
        done ? call.reply.resolve(nullptr) : call.reply.reject(done.error().message);
        return true;
    }
    if (call.name == "__test_move") {
        auto done = call.window->native().set_outer_position({given.value("x", 0), given.value("y", 0)});
        done ? call.reply.resolve(nullptr) : call.reply.reject(done.error().message);
        return true;
    }
    if (call.name == "__test_listener_count") {
        call.reply.resolve(app.events().page_listener_count(call.window->label()));
        return true;
    }
    return false;
}

void check_case(const PageSessionResult& session, const std::string& name) {
    ASSERT_TRUE(session.reported) << "the page sent no report (exit code " << session.exit_code << ")";
    ASSERT_TRUE(session.report.contains(name)) << "no record for " << name;
    const json& seen = session.report.at(name);
    EXPECT_EQ(seen.value("ok", false), true) << seen.dump();
}

void check_count_before_reload(const PageSessionResult& session) {
    ASSERT_TRUE(session.reported);
    // The two listeners the page leaves for the reload to take away.
    EXPECT_EQ(session.report.value("/listeners before reload/detail"_json_pointer, json()), 2) << session.report.dump();
}

}  // namespace
}  // namespace zarn::pagetest

int main(int argc, char** argv) {
    using namespace zarn::pagetest;
    ::testing::InitGoogleTest(&argc, argv);
    auto options = read_page_test_options(argc, argv);
    if (!options) {
        std::cerr << options.error().message << "\n"
                  << "usage: zarn_event_page_test --cert <PEM file> [--limit <seconds>] [GoogleTest flags]\n";
        return 2;
    }
    PageSessionSettings settings{std::string(ZARN_PAGETEST_APP_ORIGIN) + "/event.html", options->certificate_pem,
                                 options->limit_seconds.value_or(300)};
    settings.commands = window_commands;
    auto result = run_page_test_session(settings);
    if (!result) return 1;
    for (const auto& name : kPassingCases)
        register_test("EventPage", name, [result, name] { check_case(*result, name); });
    register_test("EventPage", "ListenersBeforeReload", [result] { check_count_before_reload(*result); });
    return RUN_ALL_TESTS();
}
