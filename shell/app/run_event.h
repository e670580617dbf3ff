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
// A page in the window's web view started or finished loading; sent after
// the page-load hook and the services' on_page_load.
struct WebviewEventFor {
    std::string label;
    platform::PageLoad page_load;
};
struct ReadyEvent {};
// Never sent by this desktop's backend: it is for systems that suspend an
// application and wake it again, and a desktop GTK program is not suspended.
struct ResumedEvent {};
// Never sent by this desktop's backend: the GLib main loop has no "all
// pending events handled" point short of an idle source, which would wake
// the program on every pass.
struct MainEventsClearedEvent {};
// Never sent by this desktop's backend: the application registers no file or
// address types, so the system never asks it to open any; a second launch
// arrives as a ReopenEvent.
struct OpenedEvent {
    std::vector<std::string> urls;
};
// A menu item was chosen; `id` is platform::standard_action_id of its
// action. Sent before the backend performs the action.
struct MenuEvent {
    std::string id;
};
struct ReopenEvent {
    bool has_visible_windows = false;
};

using RunEvent = std::variant<ExitEvent, ExitRequestedEvent, WindowEventFor, WebviewEventFor, ReadyEvent, ResumedEvent,
                              MainEventsClearedEvent, OpenedEvent, MenuEvent, ReopenEvent>;

}  // namespace zarn::app
