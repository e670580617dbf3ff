#pragma once
// One native window with its single web view, as a backend exposes it. All
// members are main-thread only. Queries and commands return errors as values
// (a window that is gone, an operation the platform refuses).

#include <string>

#include "shell/core/result.h"
#include "shell/platform/geometry.h"

namespace zarn::platform {

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    virtual const std::string& label() const = 0;

    // Queries.
    virtual Result<std::string> title() const = 0;
    virtual Result<PhysicalSize> inner_size() const = 0;
    virtual Result<PhysicalSize> outer_size() const = 0;
    virtual Result<PhysicalPosition> inner_position() const = 0;
    virtual Result<PhysicalPosition> outer_position() const = 0;
    virtual Result<double> scale_factor() const = 0;
    virtual Result<bool> is_maximized() const = 0;
    virtual Result<bool> is_minimized() const = 0;
    virtual Result<bool> is_fullscreen() const = 0;
    virtual Result<bool> is_decorated() const = 0;
    virtual Result<bool> is_visible() const = 0;
    virtual Result<bool> is_resizable() const = 0;
    virtual Result<bool> is_focused() const = 0;

    // Commands.
    virtual Result<void> show() = 0;
    virtual Result<void> hide() = 0;
    virtual Result<void> focus() = 0;
    virtual Result<void> set_title(const std::string& title) = 0;
    virtual Result<void> set_decorations(bool decorations) = 0;
    virtual Result<void> set_outer_position(PhysicalPosition position) = 0;
    virtual Result<void> set_inner_size(PhysicalSize size) = 0;
    virtual Result<void> maximize() = 0;
    virtual Result<void> set_fullscreen(bool fullscreen) = 0;
    virtual Result<void> close() = 0;

    // The web view.
    virtual Result<void> evaluate_script(const std::string& script) = 0;
    virtual Result<void> load_url(const std::string& url) = 0;
    virtual Result<std::string> url() const = 0;

    // Page events.
    // Hands one event delivery (JSON text: {"event", "payload", "listeners":
    // [{"id", "handler"}]}) to the page library of the top frame's current
    // document, which calls the page's callbacks. Never runs in frames inside
    // the page, and page script never sees how it arrives.
    virtual Result<void> deliver_page_event(const std::string& delivery_json) = 0;
};

}  // namespace zarn::platform
