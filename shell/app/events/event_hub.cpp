#include "shell/app/events/event_hub.h"

#include <vector>

namespace zarn::app {
namespace {

// Whether an emission to `to` reaches a listener registered for `heard`.
bool reaches(const EventTarget& to, const EventTarget& heard) {
    using Kind = EventTarget::Kind;
    if (to.kind == Kind::Any || heard.kind == Kind::Any) return true;
    if (to.kind == Kind::AnyLabel) return heard.kind != Kind::App && heard.label == to.label;
    if (heard.kind == Kind::AnyLabel) return to.kind != Kind::App && heard.label == to.label;
    return to.kind == heard.kind && to.label == heard.label;
}

}  // namespace

ListenerId EventHub::listen(std::string event, EventTarget target, NativeListener listener) {
    const ListenerId id = next_id_++;
    native_.emplace(id, NativeEntry{std::move(event), std::move(target), std::move(listener)});
    return id;
}

void EventHub::unlisten(ListenerId id) { native_.erase(id); }

void EventHub::emit(std::string_view event, const nlohmann::json& payload) {
    emit_to(EventTarget::any(), event, payload);
}

void EventHub::emit_to(const EventTarget& target, std::string_view event, const nlohmann::json& payload) {
    // Listeners may unlisten (or listen) while they run: call a snapshot.
    std::vector<NativeListener> due;
    for (const auto& [id, entry] : native_) {
        if (entry.event == event && reaches(target, entry.target)) due.push_back(entry.listener);
    }
    for (const auto& listener : due) listener(event, payload);
}

}  // namespace zarn::app
