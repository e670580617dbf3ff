#pragma once
// The built-in "event" service: pages listen to and emit named events, and
// the shell reports each window's own events (moved, resized, focus, scale,
// theme, close requested, destroyed, page loaded) to the listeners of that
// window under the names in events/shell_events.h.
//
// A page's listeners belong to its document: when a window commits a new
// page (a navigation or a reload) its listeners are dropped, and so are a
// destroyed window's. Main-thread only, like the hub it fills.

#include "shell/app/service.h"

namespace zarn::app {

class EventService : public Service {
public:
    std::string_view name() const override { return "event"; }
    Result<void> setup(App& app, const std::string& settings) override;
    void on_page_load(App& app, Window& window, const platform::PageLoad& load) override;
    void on_event(App& app, const RunEvent& event) override;
    bool handle_command(App& app, std::string_view command, CommandCall& call) override;
};

}  // namespace zarn::app
