// The event hub's native side: listeners that change the listener set while
// an emission runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app/events/event_hub.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;

TEST(EventHub, AnEmissionCallsTheListenersItFoundWhenItStarted) {
    ThreadAffinity affinity;
    EventHub hub(affinity);
    std::vector<std::string> calls;
    ListenerId second = 0;
    hub.listen("tick", EventTarget::any(), [&](std::string_view, const json&) {
        calls.push_back("first");
        hub.unlisten(second);  // already collected: still called this time
        hub.listen("tick", EventTarget::any(), [&](std::string_view, const json&) { calls.push_back("late"); });
    });
    second = hub.listen("tick", EventTarget::any(), [&](std::string_view, const json&) { calls.push_back("second"); });

    hub.emit("tick", nullptr);
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    hub.emit("tick", nullptr);
    EXPECT_THAT(calls, ElementsAre("first", "late"));
}

TEST(EventHub, PageListenersWaitForADelivery) {
    ThreadAffinity affinity;
    EventHub hub(affinity);
    ASSERT_TRUE(hub.listen_page("main", "tick", EventTarget::any(), 4));
    hub.emit("tick", 1);  // no delivery set: nowhere to go, and no failure
    std::vector<std::uint32_t> handlers;
    hub.set_page_delivery([&](const std::string& label, std::string_view, const json&,
                              const std::vector<EventHub::PageListener>& listeners) {
        EXPECT_EQ(label, "main");
        for (const auto& listener : listeners) handlers.push_back(listener.handler);
    });
    hub.emit("tick", 1);
    EXPECT_THAT(handlers, ElementsAre(4u));
}

}  // namespace
}  // namespace zarn::app
