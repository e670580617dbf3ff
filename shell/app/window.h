#pragma once
// A live window of the application with its single web view. Hooks hold it
// through std::shared_ptr, so a second handle keeps it usable for as long as
// the holder needs. Main-thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/core/thread_affinity.h"
#include "shell/platform/platform.h"

namespace zarn::app {

class Window {
public:
    using EventHandler = std::function<void(const platform::WindowEvent&)>;

    Window(std::string label, std::unique_ptr<platform::PlatformWindow> native, platform::Platform& platform,
           const ThreadAffinity& affinity);

    const std::string& label() const { return label_; }

    // Window and web-view operations; see platform::PlatformWindow.
    platform::PlatformWindow& native();
    const platform::PlatformWindow& native() const;

    Result<void> show() { return native().show(); }
    Result<void> hide() { return native().hide(); }
    Result<void> focus() { return native().focus(); }
    Result<void> evaluate_script(const std::string& script) { return native().evaluate_script(script); }

    // Registers a handler for this window's events. The registration is
    // posted to the event loop and takes effect when the loop next runs.
    void on_window_event(EventHandler handler);

    // Delivers one event to the registered handlers (called by the app).
    void deliver(const platform::WindowEvent& event);

private:
    std::string label_;
    std::unique_ptr<platform::PlatformWindow> native_;
    platform::Platform& platform_;
    const ThreadAffinity& affinity_;
    std::shared_ptr<std::vector<EventHandler>> handlers_;
};

}  // namespace zarn::app
