#include "shell/app/window.h"

namespace zarn::app {

Window::Window(std::string label, std::unique_ptr<platform::PlatformWindow> native, platform::Platform& platform,
               const ThreadAffinity& affinity)
    : label_(std::move(label)),
      native_(std::move(native)),
      platform_(platform),
      affinity_(affinity),
      handlers_(std::make_shared<std::vector<EventHandler>>()) {}

platform::PlatformWindow& Window::native() {
    affinity_.check("Window::native");
    return *native_;
}

const platform::PlatformWindow& Window::native() const {
    affinity_.check("Window::native");
    return *native_;
}

void Window::on_window_event(EventHandler handler) {
    // The handler list is shared with the posted task, so a window that is
    // gone before the loop runs again drops the registration harmlessly.
    std::weak_ptr<std::vector<EventHandler>> target = handlers_;
    platform_.post([target, handler = std::move(handler)]() mutable {
        if (auto handlers = target.lock()) handlers->push_back(std::move(handler));
    });
}

void Window::deliver(const platform::WindowEvent& event) {
    affinity_.check("Window::deliver");
    // Copy: a handler may register another one while we iterate.
    auto handlers = *handlers_;
    for (auto& handler : handlers) handler(event);
}

}  // namespace zarn::app
