/*
 * Feeds page messages into a fake application and hands back what was answered. The permission
 * table and the two window definitions form a description for the builder, whose set-up hook wraps
 * the application and the fake platform in a session and passes it to the test body. Within the
 * body, a call finds the fake window, posts a JSON envelope to its bridge and reads the record it
 * shares with the reply object. The session is a local of the hook, so a body must not keep a
 * reference to it.
 */
#include "tests/unit/app/two_window_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "shell/acl/permission_table.h"
#include "shell/app/app_builder.h"
#include "tests/support/test_description.h"

namespace zarn::testing {
namespace {

using nlohmann::json;

// Keys have the same full form as the envelope's "cmd"; a command missing here is granted to
// neither window.
constexpr const char* kGrantedCommands[] = {
    "plugin:window|title",
    "plugin:window|inner_size",
    "plugin:window|current_monitor",
    "plugin:window|theme",
    "plugin:window|is_maximized",
    "plugin:window|is_always_on_top",
    "plugin:window|is_closable",
    "plugin:window|is_enabled",
    "plugin:window|is_maximizable",
    "plugin:window|is_minimizable",
    "plugin:window|cursor_position",
    "plugin:window|monitor_from_point",
    "plugin:window|available_monitors",
    "plugin:window|internal_toggle_maximize",
    "plugin:window|get_all_windows",
    "plugin:webview|get_all_webviews",
    "plugin:webview|webview_position",
    "plugin:webview|webview_size",
    "plugin:webview|internal_toggle_devtools",
};

// Gives each key one grant whose pattern matches "main" and also "main-2", but not "other".
std::shared_ptr<acl::PermissionTable> main_star_table() {
    acl::GrantTable table;
    auto glob = glob::Pattern::compile("main*");
    for (const char* key : kGrantedCommands)
        table.allowed[key].push_back(acl::CommandGrant{{glob.value()}, {}, acl::LocalContext{}});
    return std::make_shared<acl::PermissionTable>(std::move(table));
}

// Sets labels and titles only, so tests that expect an 800x600 window rely on the default size.
app::AppDescription two_window_description() {
    app::AppDescription d = make_test_description({.identifier = "to.zarn.windowtest"});
    app::WindowDefinition main;
    main.label = "main";
    main.title = "Main";
    app::WindowDefinition other;
    other.label = "other";
    other.title = "Other";
    d.config.windows = {main, other};
    d.permissions = main_star_table();
    return d;
}

}  // namespace

// Throws on an unknown label, so callers can use the reference without a null check.
platform::FakeWindow& TwoWindowSession::window(const std::string& label) {
    platform::FakeWindow* window = platform_.window(label);
    if (!window) throw std::runtime_error("no window " + label);
    return *window;
}

// The record is shared with the reply object, which the window takes over. The result is a copy,
// so a later answer would not reach the caller. Omitted `args` are sent as JSON null.
ReplyRecord TwoWindowSession::call(const std::string& caller, const std::string& command, const json& args) {
    auto record = std::make_shared<ReplyRecord>();
    const json envelope = {{"cmd", command}, {"args", args}, {"frame", {{"url", "zarn://localhost/"}, {"top", true}}}};
    window(caller).post_bridge_message({envelope.dump(), std::nullopt}, std::make_unique<RecordingReply>(record));
    return *record;
}

bool run_two_window_session(const std::function<void(TwoWindowSession&)>& body) {
    // Declared before the builder and the application so that it is destroyed after them; the hook
    // holds a reference to it.
    platform::FakePlatform platform;
    app::AppBuilder builder;
    builder.enable_default_menu(false);
    builder.setup([&](app::App& app) -> Result<void> {
        TwoWindowSession session(app, platform);
        body(session);
        return success();
    });
    auto app = builder.build(platform, two_window_description());
    if (!app) {
        ADD_FAILURE() << app.error().message;
        return false;
    }
    (*app)->run({});
    // True says nothing about the body's expectations, which gtest records by itself.
    return true;
}

}  // namespace zarn::testing
