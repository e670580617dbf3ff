#pragma once
// Application events, in the order the shell lists them, as services and
// the run-event hook receive them.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "shell/platform/window_events.h"

namespace zarn::app {

struct ExitEvent {
    int code = 0;
};
struct ExitRequestedEvent {
    int code = 0;
};
struct WindowEventFor {
    std::string label;
    platform::WindowEvent event;
};
struct WebviewEventFor {
    std::string label;
    platform::PageLoad page_load;
};
struct ReadyEvent {};
struct ResumedEvent {};
struct MainEventsClearedEvent {};
struct OpenedEvent {
    std::vector<std::string> urls;
};
struct MenuEvent {
    std::string id;
};
struct ReopenEvent {
    bool has_visible_windows = false;
};

using RunEvent = std::variant<ExitEvent, ExitRequestedEvent, WindowEventFor, WebviewEventFor, ReadyEvent,
                              ResumedEvent, MainEventsClearedEvent, OpenedEvent, MenuEvent, ReopenEvent>;

}  // namespace zarn::app
