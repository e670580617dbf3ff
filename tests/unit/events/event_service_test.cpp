// The event service on the fake backend, as pages meet it: listen, emit and
// unlisten through the bridge; targets; the shell's own window events;
// listeners that die with their document; no delivery to a page the
// permission table does not admit; clear refusals of bad arguments.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app/events/event_hub.h"
#include "tests/unit/events/event_harness.h"

namespace zarn::app::test {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Follows one listener through its whole life: registered by "main", reached by an emission from
// "second", then removed by the id that `listen` returned.
TEST(EventService, EmitReachesAListenerUntilItUnlistens) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        const auto id = h.listen("main", "news", 7);
        // The harness reports a refused listen as id 0, so this stops the test before it waits for
        // a delivery that could not come.
        ASSERT_NE(id, 0u);

        EXPECT_TRUE(h.call("second", "emit", {{"event", "news"}, {"payload", {{"title", "Ada"}}}}).ok);
        auto deliveries = h.take_deliveries("main");
        ASSERT_EQ(deliveries.size(), 1u);
        // Comparing the whole object also catches extra or missing keys. The innermost braces make
        // the listener object and the pair around them makes the array that holds it. The
        // parentheses are needed because the macro would otherwise split its arguments at the
        // commas inside the braces.
        EXPECT_EQ(
            deliveries[0],
            (json{{"event", "news"}, {"payload", {{"title", "Ada"}}}, {"listeners", {{{"id", id}, {"handler", 7}}}}}));
        // "second" sent the event but has no listener for it, so sending alone earns no delivery.
        EXPECT_THAT(h.take_deliveries("second"), IsEmpty());

        const auto answer = h.call("main", "unlisten", {{"event", "news"}, {"eventId", id}});
        EXPECT_TRUE(answer.ok);
        // Success without a result is the JSON text null, not an empty string.
        EXPECT_EQ(answer.json, "null");
        // The emission still succeeds with nobody left to hear it.
        EXPECT_TRUE(h.call("second", "emit", {{"event", "news"}}).ok);
        EXPECT_THAT(h.take_deliveries("main"), IsEmpty());
    });
}

// Listeners are grouped by window: handlers 1 and 2 share one delivery to "main" in the order they
// were registered, handler 3 is left out because its event differs, and "second" gets a delivery
// of its own.
TEST(EventService, OneEmissionIsOneDeliveryPerWindowWithEveryListener) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        h.listen("main", "news", 1);
        h.listen("main", "news", 2);
        h.listen("main", "other", 3);
        h.listen("second", "news", 4);
        EXPECT_TRUE(h.call("main", "emit", {{"event", "news"}}).ok);
        const auto main = h.take_deliveries("main");
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(main[0].at("payload"), nullptr);  // no payload sent
        // take_deliveries above has already emptied the queue, so the handler numbers have to be
        // read from the saved delivery below instead of through take_handlers.
        EXPECT_THAT(h.take_handlers("main"), IsEmpty());
        std::vector<std::uint32_t> handlers;
        for (const auto& l : main[0].at("listeners")) handlers.push_back(l.at("handler"));
        EXPECT_THAT(handlers, ElementsAre(1u, 2u));
        EXPECT_THAT(h.take_handlers("second"), ElementsAre(4u));
    });
}

// One pairing of a listener's target with an emission's target, and whether the two match. The
// listener is in "main" and the emitter is "second".
struct TargetCase {
    const char* name;
    // Either a bare label string or a {kind, label} object; the harness omits a null one from the
    // command.
    json listen_target;  // null: the default (any)
    // Null also selects the command: the test calls `emit` for null and `emit_to` for anything
    // else.
    json emit_target;    // null: emit to all
    bool heard;
};

// Adds nothing to the gtest base class; it exists so that the suite has a name and a parameter
// type.
class EventTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(EventTargets, ReachOnlyTheListenersTheyAddress) {
    const TargetCase& c = GetParam();
    EventHarness harness;
    harness.run([&c](EventHarness& h) {
        // Must be checked here: if the listen were refused, the rows that expect silence would
        // pass without testing any matching.
        ASSERT_NE(h.listen("main", "news", 9, c.listen_target), 0u);
        const auto answer =
            c.emit_target.is_null()
                ? h.call("second", "emit", {{"event", "news"}, {"payload", 1}})
                : h.call("second", "emit_to", {{"target", c.emit_target}, {"event", "news"}, {"payload", 1}});
        // For the same reason the emission itself must have succeeded before silence can count as
        // a mismatch of targets.
        ASSERT_TRUE(answer.ok) << answer.json;
        // The target decides between one call and none; a listener matched twice would give two
        // handlers and fail.
        EXPECT_EQ(h.take_handlers("main").size(), c.heard ? 1u : 0u);
    });
}

const json kWindowMain = {{"kind", "Window"}, {"label", "main"}};
const json kWebviewMain = {{"kind", "Webview"}, {"label", "main"}};
// The object form of a bare label: it matches a window or a webview of that name, whereas the two
// kinds above do not match each other even with the same label.
const json kAnyLabelMain = {{"kind", "AnyLabel"}, {"label", "main"}};
const json kApp = {{"kind", "App"}};
const json kAny = {{"kind", "Any"}};

// The rows spell out the matching rule. A default listener hears emissions addressed to other
// windows too. A Window listener hears its own window, its bare label, Any and plain emits, but
// not the webview of the same label and not App. An App listener hears App but not a label. The
// lambda turns each row's name into the test's name, which gtest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Event, EventTargets,
    ::testing::Values(
        TargetCase{"DefaultHearsEmit", nullptr, nullptr, true}, TargetCase{"DefaultHearsALabel", nullptr, "main", true},
        TargetCase{"DefaultHearsAnotherWindow", nullptr, {{"kind", "Window"}, {"label", "second"}}, true},
        TargetCase{"WindowHearsEmit", kWindowMain, nullptr, true},
        TargetCase{"WindowHearsItsWindow", kWindowMain, kWindowMain, true},
        TargetCase{"WindowHearsItsLabel", kWindowMain, "main", true},
        TargetCase{"WindowHearsAny", kWindowMain, kAny, true},
        TargetCase{"WindowMissesAnotherWindow", kWindowMain, {{"kind", "Window"}, {"label", "second"}}, false},
        TargetCase{"WindowMissesItsWebview", kWindowMain, kWebviewMain, false},
        TargetCase{"WindowMissesApp", kWindowMain, kApp, false},
        TargetCase{"WebviewHearsItsLabel", kWebviewMain, "main", true},
        TargetCase{"LabelHearsWindow", "main", kWindowMain, true},
        TargetCase{"LabelHearsWebview", kAnyLabelMain, kWebviewMain, true},
        TargetCase{"LabelMissesOtherLabel", "main", "second", false}, TargetCase{"LabelMissesApp", "main", kApp, false},
        TargetCase{"AppHearsApp", kApp, kApp, true}, TargetCase{"AppMissesALabel", kApp, "main", false}),
    [](const auto& param) { return std::string(param.param.name); });

// Pages and native code share one hub, so each direction is tried once: a page's command reaching
// a native callback, then a native call reaching a page.
TEST(EventService, PagesAndNativeListenersHearEachOther) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        std::vector<json> heard;
        h.app().events().listen("from-page", EventTarget::any(),
                                [&heard](std::string_view, const json& payload) { heard.push_back(payload); });
        // Addressed to App, yet the native listener hears it, because it was registered with the
        // target any.
        EXPECT_TRUE(h.call("main", "emit_to", {{"target", kApp}, {"event", "from-page"}, {"payload", "hi"}}).ok);
        EXPECT_THAT(heard, ElementsAre(json("hi")));

        h.listen("main", "from-native", 3);
        // No bridge is involved in this call; the page listener with the default target still
        // hears an emission addressed to its window.
        h.app().events().emit_to(EventTarget::window("main"), "from-native", {{"n", 1}});
        const auto deliveries = h.take_deliveries("main");
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries[0].at("payload"), (json{{"n", 1}}));
    });
}

// One native window event with the event name and payload that pages must see for it.
struct WindowEventCase {
    const char* name;
    // Held by value and emitted through a const reference, so the event lives as long as the test
    // parameter.
    platform::WindowEvent event;
    const char* event_name;
    // Null where the event says everything by its name, as for focus, blur, close and the end of a
    // drag.
    json payload;
};

class ShellWindowEvents : public ::testing::TestWithParam<WindowEventCase> {};

// Emits the event on the fake window as the platform would, and expects exactly one delivery to
// that window's page.
TEST_P(ShellWindowEvents, ReachTheWindowsListenersUnderTheirNames) {
    const WindowEventCase& c = GetParam();
    EventHarness harness;
    harness.run([&c](EventHarness& h) {
        h.listen("main", c.event_name, 1);
        // The explicit target matters. With the default one, "second" would hear events addressed
        // to "main" as well, and the check for silence below would fail.
        h.listen("second", c.event_name, 2, {{"kind", "Window"}, {"label", "second"}});
        h.window("main").emit(c.event);
        const auto deliveries = h.take_deliveries("main");
        // Also covers the listen above, whose result is not checked: a refused listener would
        // leave this empty.
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries[0].at("event"), c.event_name);
        EXPECT_EQ(deliveries[0].at("payload"), c.payload);
        // Addressed to "main": a listener for another window does not hear it.
        EXPECT_THAT(h.take_deliveries("second"), IsEmpty());
    });
}

// At namespace scope so that it lives as long as the parameter list that mentions it. The tests
// here do not read it back.
bool g_prevented = false;

// Numbers must survive as they are, including the negative x of -20 and the fraction in 340.5; the
// JSON library compares integers and floats by value, so an expected 12 matches 12.0. The drag
// stages differ in shape: enter and drop carry paths and position, over carries the position
// alone, and leave has a null payload although its native event holds coordinates.
INSTANTIATE_TEST_SUITE_P(
    Event, ShellWindowEvents,
    ::testing::Values(
        WindowEventCase{"Moved", platform::Moved{{-20, 45}}, "zarn://window-moved", {{"x", -20}, {"y", 45}}},
        WindowEventCase{
            "Resized", platform::Resized{{1024, 700}}, "zarn://window-resized", {{"width", 1024}, {"height", 700}}},
        WindowEventCase{"Focus", platform::Focused{true}, "zarn://window-focus", nullptr},
        WindowEventCase{"Blur", platform::Focused{false}, "zarn://window-blur", nullptr},
        WindowEventCase{"Scale",
                        platform::ScaleFactorChanged{2.0, {1600, 1200}},
                        "zarn://scale-changed",
                        {{"scaleFactor", 2.0}, {"size", {{"width", 1600}, {"height", 1200}}}}},
        WindowEventCase{"DarkTheme", platform::ThemeChanged{platform::Theme::Dark}, "zarn://theme-changed", "dark"},
        WindowEventCase{"LightTheme", platform::ThemeChanged{platform::Theme::Light}, "zarn://theme-changed", "light"},
        WindowEventCase{"CloseRequested", platform::CloseRequested{g_prevented}, "zarn://close-requested", nullptr},
        WindowEventCase{
            "DragEnter",
            platform::DragDrop{platform::DragDropStage::Enter, {"/home/u/a.opml", "/tmp/b c.txt"}, 12, 340.5},
            "zarn://drag-enter",
            {{"paths", {"/home/u/a.opml", "/tmp/b c.txt"}}, {"position", {{"x", 12}, {"y", 340.5}}}}},
        WindowEventCase{"DragOver",
                        platform::DragDrop{platform::DragDropStage::Over, {}, 30, 41},
                        "zarn://drag-over",
                        {{"position", {{"x", 30}, {"y", 41}}}}},
        WindowEventCase{"DragDrop",
                        platform::DragDrop{platform::DragDropStage::Drop, {"/home/u/a.opml"}, 31, 42},
                        "zarn://drag-drop",
                        {{"paths", {"/home/u/a.opml"}}, {"position", {{"x", 31}, {"y", 42}}}}},
        WindowEventCase{"DragLeave", platform::DragDrop{platform::DragDropStage::Leave, {}, 0, 0}, "zarn://drag-leave",
                        nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// The payload is the URL that the load event carried. `navigate` in the harness emits the Started
// stage instead, so the Finished stage is emitted by hand here.
TEST(EventService, AFinishedPageLoadIsAnnouncedToItsWindow) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        h.listen("main", "zarn://page-loaded", 1);
        h.window("main").emit_page_load({"zarn://localhost/index.html", platform::PageLoadStage::Finished});
        const auto deliveries = h.take_deliveries("main");
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries[0].at("payload"), (json{{"url", "zarn://localhost/index.html"}}));
    });
}

// Handler numbers mean something only to the document that registered them, so a new document must
// not be asked to call those of the old one, even when it has the same address.
TEST(EventService, ListenersDieWithTheirDocument) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        h.listen("main", "news", 1);
        // A second kind of listener, so that the cleanup is checked for the shell's own events as
        // well as for those sent by pages.
        h.listen("main", "zarn://window-moved", 2);
        h.listen("second", "news", 3);
        h.navigate("main", "zarn://localhost/index.html");  // a reload
        // The count shows that the listeners were removed, not merely skipped at delivery; the
        // next line shows that the cleanup stays within the window that navigated.
        EXPECT_EQ(h.app().events().page_listener_count("main"), 0u);
        EXPECT_EQ(h.app().events().page_listener_count("second"), 1u);

        EXPECT_TRUE(h.call("second", "emit", {{"event", "news"}}).ok);
        h.window("main").emit(platform::Moved{{1, 2}});
        // One check for both emissions above, the page's "news" and the shell's move event.
        EXPECT_THAT(h.take_deliveries("main"), IsEmpty());
        EXPECT_THAT(h.take_handlers("second"), ElementsAre(3u));

        // The new document listens afresh.
        h.listen("main", "news", 4);
        EXPECT_TRUE(h.call("second", "emit", {{"event", "news"}}).ok);
        // Just 4 and not 1 and 4: the old listener does not come back when the new document
        // listens for the same event.
        EXPECT_THAT(h.take_handlers("main"), ElementsAre(4u));
    });
}

// The count is looked up by label, which still works after the window itself has been reported
// destroyed.
TEST(EventService, ADestroyedWindowsListenersAreDropped) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        h.listen("second", "news", 1);
        h.window("second").emit(platform::Destroyed{});
        EXPECT_EQ(h.app().events().page_listener_count("second"), 0u);
    });
}

// Permission is checked twice, when a page asks to listen and again when an event is about to be
// delivered, so holding a listener is not enough to hear anything.
TEST(EventService, PagesTheTableDoesNotAdmitHearNothing) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        // The window outsider has no grant: its page cannot listen at all...
        const auto refused = h.call("outsider", "listen", {{"event", "news"}, {"handler", 1}});
        EXPECT_FALSE(refused.ok);
        // ...and a listener placed there by other means hears nothing.
        ASSERT_TRUE(h.app().events().listen_page("outsider", "news", EventTarget::any(), 1));

        // A page of an admitted origin hears; once the window's address is
        // one the table does not admit, it hears no more.
        h.navigate("main", kRemotePage);
        h.listen("main", "news", 2);
        EXPECT_TRUE(h.call("second", "emit", {{"event", "news"}}).ok);
        EXPECT_THAT(h.take_handlers("main"), ElementsAre(2u));
        // The address is set directly instead of through `navigate`, so no page load starts and
        // the listener stays registered. The silence that follows therefore comes from the check
        // at delivery and not from the cleanup of old documents.
        h.window("main").state().url = kForeignPage;
        EXPECT_TRUE(h.call("second", "emit", {{"event", "news"}}).ok);
        // The shell's own events are emitted too, although "main" has no listener for this one;
        // the "news" emission above is what tests the check.
        h.window("main").emit(platform::Moved{{1, 2}});
        EXPECT_THAT(h.take_deliveries("main"), IsEmpty());
        // By now "news" has been emitted twice, and the listener placed in "outsider" matched both
        // times.
        EXPECT_THAT(h.take_deliveries("outsider"), IsEmpty());
    });
}

TEST(EventService, UnlistenOnlyRemovesTheCallersOwnListener) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        // This is the sole listener in the test, so id + 1000 below belongs to nobody.
        const auto id = h.listen("main", "news", 1);
        // Unknown ids, another window's listener, another event's name: all
        // answer success and remove nothing.
        for (const auto& [label, event, listener] : std::vector<std::tuple<std::string, std::string, std::uint64_t>>{
                 {"main", "news", id + 1000}, {"second", "news", id}, {"main", "other", id}}) {
            // A caller learns nothing about other windows' listeners, since a wrong owner and an
            // unknown id get the same success.
            const auto answer = h.call(label, "unlisten", {{"event", event}, {"eventId", listener}});
            EXPECT_TRUE(answer.ok) << answer.json;
        }
        EXPECT_TRUE(h.call("second", "emit", {{"event", "news"}}).ok);
        // The original listener must still be there, and be called once, after all three attempts.
        EXPECT_THAT(h.take_handlers("main"), ElementsAre(1u));
    });
}

// One malformed call and the text its refusal must contain. `args` is sent exactly as given, so it
// need not be an object.
struct BadInputCase {
    const char* name;
    const char* command;
    json args;
    const char* error;  // a part of the refusal
};

class EventBadInput : public ::testing::TestWithParam<BadInputCase> {};

// Every call is made from "main", which may use the event commands, so apart from the unknown
// command the refusals come from the arguments.
TEST_P(EventBadInput, IsRefusedWithAClearError) {
    const BadInputCase& c = GetParam();
    EventHarness harness;
    harness.run([&c](EventHarness& h) {
        const auto answer = h.call("main", c.command, c.args);
        // Exactly one reply: a handler that reported an error and then went on to answer again
        // would give 2.
        EXPECT_EQ(answer.answers, 1);
        EXPECT_FALSE(answer.ok);
        // The answer is still JSON text, so quotes inside a message appear escaped. This is why
        // the unknown kind row expects a backslash before each quote around Galaxy.
        EXPECT_THAT(answer.json, HasSubstr(c.error));
        // A refused listen must leave nothing behind, even when the fault is in the last argument
        // examined.
        EXPECT_EQ(h.app().events().page_listener_count("main"), 0u);
    });
}

// Null and array arguments are both reported as the first missing key. Numbers are not read from
// strings, so handler "1" is refused, and -1 is refused for its value. Names with a space, a dot
// or a non-ASCII letter are invalid, as is the empty one. Shell event names can be listened to, as
// other tests do, but pages may not emit them. The unknown command is stopped as not allowed.
INSTANTIATE_TEST_SUITE_P(
    Event, EventBadInput,
    ::testing::Values(
        BadInputCase{"NoArguments", "listen", nullptr, "missing required key event"},
        BadInputCase{"ArgumentsNotAnObject", "emit", json::array({"news"}), "missing required key event"},
        BadInputCase{
            "NameNotAString", "listen", {{"event", 5}, {"handler", 1}}, "invalid type: integer `5`, expected a string"},
        BadInputCase{"EmptyName", "listen", {{"event", ""}, {"handler", 1}}, "invalid event name"},
        BadInputCase{"NameWithASpace", "emit", {{"event", "news item"}}, "invalid event name"},
        BadInputCase{"NameWithADot", "emit_to", {{"target", "main"}, {"event", "news.item"}}, "invalid event name"},
        BadInputCase{"NameNotAscii", "listen", {{"event", "nouvelle\xc3\xa9"}, {"handler", 1}}, "invalid event name"},
        BadInputCase{"NoHandler", "listen", {{"event", "news"}}, "missing required key handler"},
        BadInputCase{"HandlerNotANumber", "listen", {{"event", "news"}, {"handler", "1"}}, "expected u32"},
        BadInputCase{"HandlerNegative", "listen", {{"event", "news"}, {"handler", -1}}, "invalid value"},
        BadInputCase{"TargetNotATarget",
                     "listen",
                     {{"event", "news"}, {"handler", 1}, {"target", 5}},
                     "expected a label or {kind, label}"},
        BadInputCase{"TargetUnknownKind",
                     "listen",
                     {{"event", "news"}, {"handler", 1}, {"target", {{"kind", "Galaxy"}}}},
                     "unknown variant string \\\"Galaxy\\\""},
        BadInputCase{"TargetWithoutKind",
                     "emit_to",
                     {{"event", "news"}, {"target", {{"label", "main"}}}},
                     "`kind` must be one of"},
        BadInputCase{"TargetWindowWithoutLabel",
                     "emit_to",
                     {{"event", "news"}, {"target", {{"kind", "Window"}}}},
                     "needs a non-empty string `label`"},
        BadInputCase{"TargetEmptyLabel", "emit_to", {{"event", "news"}, {"target", ""}}, "the target label is empty"},
        BadInputCase{"EmitToWithoutTarget", "emit_to", {{"event", "news"}}, "missing required key target"},
        BadInputCase{"EmitAShellEvent", "emit", {{"event", "zarn://window-moved"}}, "reserved for the shell"},
        BadInputCase{"EmitToAShellEvent",
                     "emit_to",
                     {{"target", "main"}, {"event", "zarn://close-requested"}},
                     "reserved for the shell"},
        BadInputCase{"UnlistenWithoutId", "unlisten", {{"event", "news"}}, "missing required key eventId"},
        BadInputCase{"UnlistenIdNotANumber", "unlisten", {{"event", "news"}, {"eventId", "3"}}, "expected u32"},
        BadInputCase{"UnknownCommand", "listen_all", {{"event", "news"}}, "not allowed"}),
    [](const auto& param) { return std::string(param.param.name); });

// The limit counts listeners per window, and registering the same event and handler again counts
// each time, which is how the loop reaches it.
TEST(EventService, AListenerCountLimitStopsARunawayPage) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        for (std::size_t i = 0; i < EventHub::kMaxPageListenersPerWindow; ++i)
            ASSERT_NE(h.listen("main", "news", 1), 0u) << "listener " << i;
        // One listener past the limit. It uses `call` because the harness's `listen` would turn
        // the refusal into 0 and lose the message.
        const auto answer = h.call("main", "listen", {{"event", "news"}, {"handler", 1}});
        EXPECT_FALSE(answer.ok);
        EXPECT_THAT(answer.json, HasSubstr("too many event listeners"));
        // Another window is not affected.
        EXPECT_NE(h.listen("second", "news", 1), 0u);
    });
}

TEST(EventService, LargePayloadsArriveWhole) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        h.listen("main", "bulk", 1);
        // 1 << 20 is 1,048,576 characters. They are serialised into the bridge message, delivered
        // to the page as JSON text and parsed again, so a size limit or a cut anywhere on that way
        // would show.
        const std::string text(1 << 20, 'x');
        EXPECT_TRUE(h.call("second", "emit", {{"event", "bulk"}, {"payload", {{"text", text}}}}).ok);
        const auto deliveries = h.take_deliveries("main");
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries[0].at("payload").at("text"), text);
    });
}

TEST(EventService, AWindowThatCannotTakeADeliveryDoesNotStopOthers) {
    EventHarness harness;
    harness.run([](EventHarness& h) {
        h.listen("main", "news", 1);
        h.listen("second", "news", 2);
        // Makes deliveries to "main" fail while its listener stays registered, so the emission
        // still tries to reach it.
        h.window("main").fail("deliver_page_event");
        // The sender is told of success: one window's failed delivery is not the emitter's error.
        EXPECT_TRUE(h.call("second", "emit", {{"event", "news"}}).ok);
        EXPECT_THAT(h.take_handlers("second"), ElementsAre(2u));
    });
}

}  // namespace
}  // namespace zarn::app::test
