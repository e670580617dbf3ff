/*
 * Builds an application on the fake platform and drives it the way pages do: commands go in as
 * bridge messages, and deliveries are read back from each fake window. `run` does the setup and
 * stores the application in `app_`, so the other methods belong inside the body it is given.
 * `listen` goes through `call`, and `take_handlers` goes through `take_deliveries`, so both
 * readers empty the same queue and whichever looks first gets the deliveries.
 */
#include "tests/unit/events/event_harness.h"

#include <gtest/gtest.h>

#include "shell/acl/permission_table.h"
#include "shell/app/app_builder.h"
#include "tests/support/test_description.h"
#include "zarn_event_unit_grants.h"

namespace zarn::app::test {

using nlohmann::json;

void EventHarness::run(const std::function<void(EventHarness&)>& body) {
    AppDescription description = zarn::testing::make_test_description({.identifier = "to.zarn.eventtest"});
    for (const char* label : {"main", "second", "outsider"}) {
        WindowDefinition window;
        window.label = label;
        description.config.windows.push_back(window);
    }
    auto grants = event_grants();
    ASSERT_TRUE(grants) << grants.error().message;
    description.permissions = std::make_shared<acl::PermissionTable>(std::move(grants).value());

    AppBuilder builder;
    builder.enable_default_menu(false);
    // The body may use `app()` only because this callback runs from `app_->run`, after `app_` has
    // been assigned below. It is captured by reference, so it must not be called once this
    // function has returned.
    builder.setup([this, &body](App&) -> Result<void> {
        body(*this);
        return success();
    });
    auto app = builder.build(platform_, std::move(description));
    ASSERT_TRUE(app) << app.error().message;
    app_ = std::move(app).value();
    app_->run({});
}

platform::FakeWindow& EventHarness::window(const std::string& label) {
    platform::FakeWindow* window = platform_.window(label);
    if (!window) throw std::runtime_error("no window " + label);
    return *window;
}

testing::ReplyRecord EventHarness::call(const std::string& label, const std::string& command, const json& args) {
    platform::FakeWindow& page = window(label);
    // The URL is read from the window at each call, so a test that changes the window's address
    // also changes who the command appears to come from.
    const json envelope = {
        {"cmd", "plugin:event|" + command}, {"args", args}, {"frame", {{"url", page.state().url}, {"top", true}}}};
    auto record = std::make_shared<testing::ReplyRecord>();
    page.post_bridge_message({envelope.dump(), std::nullopt}, std::make_unique<testing::RecordingReply>(record));
    // Returns a copy, so an answer that arrived after post_bridge_message had returned would not
    // show up in it.
    return *record;
}

std::uint64_t EventHarness::listen(const std::string& label, const std::string& event, std::uint32_t handler,
                                   const json& target) {
    json args = {{"event", event}, {"handler", handler}};
    // A null target is left out of the arguments, so the command applies its own default instead
    // of being handed an explicit null.
    if (!target.is_null()) args["target"] = target;
    const auto answer = call(label, "listen", args);
    if (!answer.ok) return 0;
    return json::parse(answer.json).get<std::uint64_t>();
}

std::vector<json> EventHarness::take_deliveries(const std::string& label) {
    platform::FakeWindow& page = window(label);
    std::vector<json> deliveries;
    for (const auto& text : page.delivered_page_events()) deliveries.push_back(json::parse(text));
    page.clear_delivered_page_events();
    return deliveries;
}

std::vector<std::uint32_t> EventHarness::take_handlers(const std::string& label) {
    std::vector<std::uint32_t> handlers;
    for (const auto& delivery : take_deliveries(label)) {
        for (const auto& listener : delivery.at("listeners")) handlers.push_back(listener.at("handler"));
    }
    return handlers;
}

void EventHarness::navigate(const std::string& label, const std::string& url) {
    window(label).emit_page_load({url, platform::PageLoadStage::Started});
}

}  // namespace zarn::app::test
