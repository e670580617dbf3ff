#pragma once
// The application's event bus: named events with a JSON payload, emitted by
// native code or by pages, delivered to native listeners and to the page
// listeners of each window's current document.
//
// Main-thread only: every member checks the thread it runs on. Listeners
// may listen and unlisten while an emission runs; the emission calls the
// listeners it found when it started.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/app/events/event_target.h"
#include "shell/core/result.h"
#include "shell/core/thread_affinity.h"

namespace zarn::app {

using ListenerId = std::uint64_t;

class EventHub {
public:
    using NativeListener = std::function<void(std::string_view event, const nlohmann::json& payload)>;

    // One listener of a page: the hub's id for it and the number the page
    // uses to find its callback.
    struct PageListener {
        ListenerId id = 0;
        std::uint32_t handler = 0;
    };
    // Hands one emission to the listeners it reaches in one window's page.
    using PageDelivery = std::function<void(const std::string& window_label, std::string_view event,
                                            const nlohmann::json& payload, const std::vector<PageListener>& listeners)>;

    // A page that keeps listening without ever unlistening is stopped here
    // rather than growing the table without bound.
    static constexpr std::size_t kMaxPageListenersPerWindow = 10000;

    explicit EventHub(const ThreadAffinity& affinity) : affinity_(affinity) {}

    // A native listener for `event` addressed to `target` (`Any` hears every
    // emission of the name).
    ListenerId listen(std::string event, EventTarget target, NativeListener listener);
    // Removes a native or page listener; an unknown id is ignored.
    void unlisten(ListenerId id);

    // Where emissions to page listeners go; without it they go nowhere.
    void set_page_delivery(PageDelivery delivery);

    // A listener of the page in `window_label` for `event` addressed to
    // `target`; fails when that window already has the most it may have.
    Result<ListenerId> listen_page(std::string window_label, std::string event, EventTarget target,
                                   std::uint32_t handler);
    // Removes the page listener `id` when it belongs to `window_label` and
    // `event`; returns whether there was one.
    bool unlisten_page(std::string_view window_label, std::string_view event, ListenerId id);
    // The window's document went away (a new page, or the window itself):
    // its listeners go with it.
    void drop_page_listeners(std::string_view window_label);
    std::size_t page_listener_count(std::string_view window_label) const;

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
    struct PageEntry {
        std::string window_label;
        std::string event;
        EventTarget target;
        std::uint32_t handler = 0;
    };

    const ThreadAffinity& affinity_;
    std::map<ListenerId, NativeEntry> native_;
    std::map<ListenerId, PageEntry> pages_;
    std::map<std::string, std::size_t, std::less<>> page_counts_;  // by window label
    PageDelivery page_delivery_;
    ListenerId next_id_ = 1;
};

// Whether an emission to `to` reaches a listener registered for `heard`.
bool target_reaches(const EventTarget& to, const EventTarget& heard);

}  // namespace zarn::app
