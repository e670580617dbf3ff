/*
 * Connects page script to the application's event hub. Commands from a page are checked argument
 * by argument and then passed to app.events(), with the calling window's label identifying whose
 * listener is added or removed. In the other direction, setup gives the hub a delivery callback,
 * and on_page_load and on_event turn page loads and window events into named events aimed at that
 * window. The service keeps no state of its own: the listeners live in the hub, so setup has to
 * run before events can reach pages through this callback.
 */
#include "shell/app/builtin/event_service.h"

#include <memory>

#include "shell/app/app.h"
#include "shell/app/command_args.h"
#include "shell/app/events/event_args.h"
#include "shell/app/events/page_event_delivery.h"
#include "shell/app/events/shell_events.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// The payload is optional: raw byte arguments, a non-object or a missing "payload" key all give
// null, so an emit without data still goes out.
json payload_arg(const CommandCall& call) {
    const json* args = call.json_args();
    if (!args || !args->is_object()) return nullptr;
    auto payload = args->find("payload");
    return payload == args->end() ? json(nullptr) : *payload;
}

// The name of an event a page may emit: valid, and not one of the shell's.
Result<std::string> emitted_name_arg(const CommandCall& call, std::string_view command) {
    // A name that failed validation skips the prefix test and is returned as the error it already
    // is.
    auto name = event_name_arg(call, command, "event");
    if (name && name->starts_with(kShellEventPrefix)) {
        return make_error(invalid_args_text(
            "event", command,
            "event names beginning with " + std::string(kShellEventPrefix) + " are reserved for the shell"));
    }
    return name;
}

// Registers a page callback, given by its handler number, and answers with the listener id that
// unlisten later expects as eventId. Without a target the listener is registered for
// EventTarget::any().
void listen(App& app, CommandCall& call) {
    auto name = event_name_arg(call, "listen", "event");
    if (!name) return call.reply.reject(name.error().message);
    auto target = event_target_arg(call, "listen", "target", EventTarget::any());
    if (!target) return call.reply.reject(target.error().message);
    auto handler = required_u32_arg(call, "listen", "handler");
    if (!handler) return call.reply.reject(handler.error().message);
    auto id =
        app.events().listen_page(call.window->label(), std::move(name).value(), std::move(target).value(), *handler);
    if (!id) return call.reply.reject(id.error().message);
    call.reply.resolve(*id);
}

// Both the name and the id must be well formed, or the call is rejected before the hub is asked.
void unlisten(App& app, CommandCall& call) {
    auto name = event_name_arg(call, "unlisten", "event");
    if (!name) return call.reply.reject(name.error().message);
    auto id = required_u32_arg(call, "unlisten", "eventId");
    if (!id) return call.reply.reject(id.error().message);
    // Removing a listener that is already gone (or never was this page's)
    // removes nothing, as removing a DOM listener twice does.
    (void)app.events().unlisten_page(call.window->label(), *name, *id);
    call.reply.resolve(nullptr);
}

void emit(App& app, CommandCall& call) {
    auto name = emitted_name_arg(call, "emit");
    if (!name) return call.reply.reject(name.error().message);
    // Answered first: a listener may be this page's own, and its delivery
    // should not overtake the answer.
    call.reply.resolve(nullptr);
    app.events().emit(*name, payload_arg(call));
}

// Unlike listen, this has no default target, so a call without one is rejected. The reply goes out
// before the event for the same reason as in emit.
void emit_to(App& app, CommandCall& call) {
    auto target = event_target_arg(call, "emit_to", "target", std::nullopt);
    if (!target) return call.reply.reject(target.error().message);
    auto name = emitted_name_arg(call, "emit_to");
    if (!name) return call.reply.reject(name.error().message);
    call.reply.resolve(nullptr);
    app.events().emit_to(*target, *name, payload_arg(call));
}

}  // namespace

Result<void> EventService::setup(App& app, const std::string& /*settings*/) {
    // The callback's captured shared_ptr keeps the delivery object alive after setup returns, for
    // as long as the hub holds the callback.
    auto delivery = std::make_shared<PageEventDelivery>(app);
    app.events().set_page_delivery([delivery](const std::string& window_label, std::string_view event,
                                              const json& payload, const std::vector<EventHub::PageListener>& to) {
        delivery->deliver(window_label, event, payload, to);
    });
    return success();
}

void EventService::on_page_load(App& app, Window& window, const platform::PageLoad& load) {
    if (load.stage == platform::PageLoadStage::Started) {
        // A new document: the old one's callbacks are gone with it.
        app.events().drop_page_listeners(window.label());
        return;
    }
    // Reached for any stage other than Started, by which time the listeners of the previous
    // document have been dropped.
    app.events().emit_to(EventTarget::window(window.label()), shell_events::kPageLoaded, {{"url", load.url}});
}

void EventService::on_event(App& app, const RunEvent& event) {
    const auto* window_event = std::get_if<WindowEventFor>(&event);
    if (!window_event) return;
    // Dropped before the event is emitted below, so the hub does not try to deliver "destroyed" to
    // the page that went away with its window.
    if (std::holds_alternative<platform::Destroyed>(window_event->event))
        app.events().drop_page_listeners(window_event->label);
    auto named = shell_events::for_window_event(window_event->event);
    app.events().emit_to(EventTarget::window(window_event->label), named.name, named.payload);
}

bool EventService::handle_command(App& app, std::string_view command, CommandCall& call) {
    if (command == "listen") listen(app, call);
    else if (command == "unlisten") unlisten(app, call);
    else if (command == "emit") emit(app, call);
    else if (command == "emit_to") emit_to(app, call);
    else return false;
    return true;
}

}  // namespace zarn::app
