/*
 * Keeps two listener tables, native and page, and routes each emission through target_reaches to
 * the entries that match its name and target. Both tables draw ids from one counter, so an id
 * names at most one listener. page_counts_ mirrors the number of page entries per window and has
 * to change together with pages_. An emission first gathers its listeners, then calls the native
 * ones, then hands the page ones to the delivery callback window by window.
 */
#include "shell/app/events/event_hub.h"

#include <algorithm>

namespace zarn::app {

// Any on either side matches everything. AnyLabel on either side compares labels only and leaves
// out App: an emission to AnyLabel "main" reaches listeners for Window "main" and Webview "main".
// Otherwise kind and label must both agree, so Window "main" does not reach Webview "main".
bool target_reaches(const EventTarget& to, const EventTarget& heard) {
    using Kind = EventTarget::Kind;
    if (to.kind == Kind::Any || heard.kind == Kind::Any) return true;
    if (to.kind == Kind::AnyLabel) return heard.kind != Kind::App && heard.label == to.label;
    if (heard.kind == Kind::AnyLabel) return to.kind != Kind::App && heard.label == to.label;
    return to.kind == heard.kind && to.label == heard.label;
}

ListenerId EventHub::listen(std::string event, EventTarget target, NativeListener listener) {
    affinity_.check("EventHub::listen");
    const ListenerId id = next_id_++;
    native_.emplace(id, NativeEntry{std::move(event), std::move(target), std::move(listener)});
    return id;
}

void EventHub::unlisten(ListenerId id) {
    affinity_.check("EventHub::unlisten");
    native_.erase(id);
    if (auto found = pages_.find(id); found != pages_.end()) {
        // The count entry exists, because listen_page made it and drop_page_listeners removes it
        // only together with the window's listeners. It may fall to zero and stay.
        --page_counts_[found->second.window_label];
        pages_.erase(found);
    }
}

void EventHub::set_page_delivery(PageDelivery delivery) {
    affinity_.check("EventHub::set_page_delivery");
    page_delivery_ = std::move(delivery);
}

Result<ListenerId> EventHub::listen_page(std::string window_label, std::string event, EventTarget target,
                                         std::uint32_t handler) {
    affinity_.check("EventHub::listen_page");
    if (page_listener_count(window_label) >= kMaxPageListenersPerWindow) {
        return make_error("too many event listeners in window " + window_label + " (at most " +
                          std::to_string(kMaxPageListenersPerWindow) + ")");
    }
    const ListenerId id = next_id_++;
    // Counted before the next line moves window_label away.
    ++page_counts_[window_label];
    pages_.emplace(id, PageEntry{std::move(window_label), std::move(event), std::move(target), handler});
    return id;
}

bool EventHub::unlisten_page(std::string_view window_label, std::string_view event, ListenerId id) {
    affinity_.check("EventHub::unlisten_page");
    auto found = pages_.find(id);
    // The id alone is not enough: a page naming another window's listener, or the wrong event,
    // gets false and nothing is removed.
    if (found == pages_.end() || found->second.window_label != window_label || found->second.event != event)
        return false;
    --page_counts_[found->second.window_label];
    pages_.erase(found);
    return true;
}

void EventHub::drop_page_listeners(std::string_view window_label) {
    affinity_.check("EventHub::drop_page_listeners");
    std::erase_if(pages_, [&](const auto& item) { return item.second.window_label == window_label; });
    // The map's transparent comparison lets find take the string_view without building a string;
    // the entry is then erased by iterator.
    if (auto count = page_counts_.find(window_label); count != page_counts_.end()) page_counts_.erase(count);
}

std::size_t EventHub::page_listener_count(std::string_view window_label) const {
    affinity_.check("EventHub::page_listener_count");
    auto count = page_counts_.find(window_label);
    return count == page_counts_.end() ? 0 : count->second;
}

void EventHub::emit(std::string_view event, const nlohmann::json& payload) {
    emit_to(EventTarget::any(), event, payload);
}

void EventHub::emit_to(const EventTarget& target, std::string_view event, const nlohmann::json& payload) {
    affinity_.check("EventHub::emit_to");
    // Collect first: a listener may listen or unlisten while it runs.
    std::vector<NativeListener> native_due;
    // Ids only grow and the map is sorted by id, so listeners run in the order they were added.
    // The callable is copied, so a listener that removes itself does not destroy the function
    // being run.
    for (const auto& [id, entry] : native_) {
        if (entry.event == event && target_reaches(target, entry.target)) native_due.push_back(entry.listener);
    }
    // One delivery per window, its listeners in the order they were added.
    std::map<std::string, std::vector<PageListener>> page_due;
    // Without a delivery at this point no page listener is gathered, so one set by a native
    // listener during this emission receives nothing until the next.
    if (page_delivery_) {
        for (const auto& [id, entry] : pages_) {
            if (entry.event == event && target_reaches(target, entry.target))
                page_due[entry.window_label].push_back(PageListener{id, entry.handler});
        }
    }
    for (const auto& listener : native_due) listener(event, payload);
    // Copied: a native listener may have replaced the delivery.
    const PageDelivery delivery = page_delivery_;
    if (!delivery) return;
    // Windows are served in the sorted order of their labels, not in the order they registered.
    for (const auto& [window_label, listeners] : page_due) delivery(window_label, event, payload, listeners);
}

}  // namespace zarn::app
