#pragma once
// The application's event bus: named events with a JSON payload, emitted by
// native code or by pages, delivered to native listeners and to page
// listeners. Main-thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/app/events/event_target.h"

namespace zarn::app {

using ListenerId = std::uint64_t;

class EventHub {
public:
    using NativeListener = std::function<void(std::string_view event, const nlohmann::json& payload)>;

    // A native listener for `event` addressed to `target` (`Any` hears every
    // emission of the name).
    ListenerId listen(std::string event, EventTarget target, NativeListener listener);
    void unlisten(ListenerId id);

    // To every listener of `event`.
    void emit(std::string_view event, const nlohmann::json& payload);
    // To the listeners of `event` that `target` addresses.
    void emit_to(const EventTarget& target, std::string_view event, const nlohmann::json& payload);

private:
    struct NativeEntry {
        std::string event;
        EventTarget target;
        NativeListener listener;
    };
    std::map<ListenerId, NativeEntry> native_;
    ListenerId next_id_ = 1;
};

}  // namespace zarn::app
