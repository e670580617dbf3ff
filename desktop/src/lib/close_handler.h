#pragma once
// The main window's close handler: a close request saves the window state,
// keeps the window alive and hides it, so the program goes on running and a
// re-open brings the window back as it was. Every other event is ignored.
// Main-thread only, like every window event.
//
// Where no later launch can reach the process (the application could not
// register as the single instance), nothing could ever show a hidden window
// again: there a close request ends the program as Quit does (the page may
// ask its user to stay first; then the exit path saves the window state)
// instead of hiding the window.

#include <functional>
#include <memory>

#include "shell/app/window.h"
#include "shell/core/result.h"

namespace zarn::desktop {

// Captures every window with all six aspects and writes the window-state
// file.
using SaveWindowStates = std::function<Result<void>()>;

// Whether a later launch reaches this process as a re-open, and how to end
// the program when it does not.
struct Reopening {
    std::function<bool()> possible;
    std::function<void()> end_program;
};

class CloseHandler {
public:
    // The handle is weak: the handler lives in the window's own handler
    // list, and a strong one would keep the window alive forever.
    CloseHandler(std::weak_ptr<app::Window> window, SaveWindowStates save_states, Reopening reopening);

    void operator()(const platform::WindowEvent& event) const;

private:
    std::weak_ptr<app::Window> window_;
    SaveWindowStates save_states_;
    Reopening reopening_;
};

}  // namespace zarn::desktop
