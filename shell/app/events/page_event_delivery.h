#pragma once
// Takes emissions from the event hub to the pages of the application's
// windows. A window's page hears events only while the permission table
// admits that page, in that window, to listen ("plugin:event|listen"); the
// check uses the page's address at the time of delivery, so a window that
// has moved on to a page without the grant hears nothing more. Deliveries
// go to the top frame's document only. Main-thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/acl/page_origin.h"
#include "shell/app/events/event_hub.h"

namespace zarn::app {

class App;

inline constexpr std::string_view kListenCommand = "plugin:event|listen";

class PageEventDelivery {
public:
    explicit PageEventDelivery(App& app);

    void deliver(const std::string& window_label, std::string_view event, const nlohmann::json& payload,
                 const std::vector<EventHub::PageListener>& listeners);

    // Whether the page at `page_url` in `window_label` may hear events.
    bool admits(const std::string& window_label, const std::string& page_url);

private:
    App& app_;
    std::optional<acl::LocalPageBase> local_pages_;
    // The last answer per window: most deliveries reach an unchanged page.
    struct Admitted {
        std::string window_label;
        std::string page_url;
        bool admitted = false;
    };
    std::optional<Admitted> last_;
};

}  // namespace zarn::app
