#include "shell/app/events/page_event_delivery.h"

#include <variant>

#include "shell/acl/admission.h"
#include "shell/app/app.h"

namespace zarn::app {

using nlohmann::json;

PageEventDelivery::PageEventDelivery(App& app) : app_(app) {
    auto base = acl::LocalPageBase::create(kLocalBaseUrl, kLocalBaseUrl, {kLocalScheme});
    if (base) local_pages_.emplace(std::move(base).value());
}

bool PageEventDelivery::admits(const std::string& window_label, const std::string& page_url) {
    if (last_ && last_->window_label == window_label && last_->page_url == page_url) return last_->admitted;
    const auto& table = app_.description().permissions;
    bool admitted = false;
    if (table && local_pages_) {
        const acl::PageOrigin origin = acl::page_origin_for(page_url, *local_pages_);
        // One web view per window: the web view carries the window's label.
        const acl::Admission admission = acl::admit(*table, kListenCommand, window_label, window_label, origin);
        admitted = std::holds_alternative<acl::ServiceCommand>(admission);
    }
    last_ = Admitted{window_label, page_url, admitted};
    return admitted;
}

void PageEventDelivery::deliver(const std::string& window_label, std::string_view event, const json& payload,
                                const std::vector<EventHub::PageListener>& listeners) {
    auto window = app_.get_window(window_label);
    if (!window) return;
    auto page_url = window->native().url();
    if (!page_url || !admits(window_label, *page_url)) return;
    json delivery = {{"event", event}, {"payload", payload}, {"listeners", json::array()}};
    for (const auto& listener : listeners)
        delivery["listeners"].push_back({{"id", listener.id}, {"handler", listener.handler}});
    // A window on its way out cannot take the delivery; its listeners go
    // with its destroyed event, so there is nothing to retry.
    (void)window->native().deliver_page_event(delivery.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace zarn::app
