#include "desktop/src/lib/close_handler.h"

namespace zarn::desktop {

CloseHandler::CloseHandler(std::weak_ptr<app::Window> window, SaveWindowStates save_states, Reopening reopening)
    : window_(std::move(window)), save_states_(std::move(save_states)), reopening_(std::move(reopening)) {}

void CloseHandler::operator()(const platform::WindowEvent& event) const {
    const auto* close = std::get_if<platform::CloseRequested>(&event);
    if (!close) return;
    // Saved while the window is still visible, so the record says so; a
    // failed save must not lose the window.
    if (save_states_) (void)save_states_();
    close->prevent();
    if (reopening_.possible && !reopening_.possible()) {
        // Hidden, the window would be lost to the user with the process
        // still running; the exit path saves the state once more.
        if (reopening_.end_program) reopening_.end_program();
        return;
    }
    if (auto window = window_.lock()) (void)window->hide();
}

}  // namespace zarn::desktop
