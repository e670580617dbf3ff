#pragma once
// One native window with its single web view, as a backend exposes it. All
// members are main-thread only. Queries and commands return errors as values
// (a window that is gone, an operation the platform refuses).

#include <functional>
#include <optional>
#include <string>

#include "shell/core/result.h"
#include "shell/platform/geometry.h"
#include "shell/platform/menu_model.h"
#include "shell/platform/window_options.h"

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
    // Placed by the window manager's layout: tiled by a tiling compositor,
    // or snapped to a screen edge. Its size is the layout's, not the user's.
    virtual Result<bool> is_tiled() const = 0;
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

    // What the window allows and how it looks, where it is, and its web
    // view's place in it.
    virtual Result<bool> is_always_on_top() const = 0;
    virtual Result<bool> is_closable() const = 0;
    // Whether the window takes input at all.
    virtual Result<bool> is_enabled() const = 0;
    // A window that cannot be resized cannot be maximized either.
    virtual Result<bool> is_maximizable() const = 0;
    virtual Result<bool> is_minimizable() const = 0;
    // The theme the window is drawn with: the application's or the
    // desktop's preference, whichever applies.
    virtual Result<Theme> theme() const = 0;
    // The monitor that holds (the most of) the window; nothing when it is
    // on none, for example before it is first shown.
    virtual Result<std::optional<Monitor>> current_monitor() const = 0;
    virtual Result<void> unmaximize() = 0;
    // The web view's top-left corner relative to the top-left corner of the
    // window's client area (inside any frame), and its size; physical pixels.
    virtual Result<PhysicalPosition> webview_position() const = 0;
    virtual Result<PhysicalSize> webview_size() const = 0;
    // Opens the engine's web inspector for the web view when it is closed,
    // closes it when it is open.
    virtual Result<void> toggle_devtools() = 0;

    // The web view.
    // Runs `script` in the current page, without waiting for it. A script
    // asked before the view's first page has drawn waits until it has (or
    // until it is plain that it never will), so it runs in that page and not
    // in the engine's empty document before it. Fails only when the script
    // cannot be delivered.
    virtual Result<void> evaluate_script(const std::string& script) = 0;
    virtual Result<void> load_url(const std::string& url) = 0;
    virtual Result<std::string> url() const = 0;
    // Loads the current page again, as the engine's reload does; after the
    // page process ended this starts a new one.
    virtual Result<void> reload() = 0;
    // The web view's page zoom, 1.0 for 100%: everything on its pages is
    // drawn larger or smaller, text and images alike, in every page the
    // view shows from now on.
    virtual Result<void> set_zoom(double level) = 0;
    virtual Result<double> zoom() const = 0;

    // Menus.
    // Gives this window a menu bar of its own; nothing gives it the
    // application's menu bar again.
    virtual Result<void> set_menu_bar(std::optional<Menu> menu) = 0;
    // Shows `menu` as a context menu at `at`, or at the pointer, and returns
    // at once. When the user chooses an item, `on_chosen` gets its id on the
    // main thread (a standard item's action is performed as well); nothing is
    // reported when the menu is dismissed. A hidden window refuses.
    virtual Result<void> popup_menu(const Submenu& menu, std::optional<PopupPosition> at,
                                    std::function<void(const std::string& id)> on_chosen) = 0;

    // Page events.
    // Hands one event delivery (JSON text: {"event", "payload", "listeners":
    // [{"id", "handler"}]}) to the page library of the top frame's current
    // document, which calls the page's callbacks. Never runs in frames inside
    // the page, and page script never sees how it arrives.
    virtual Result<void> deliver_page_event(const std::string& delivery_json) = 0;
};

}  // namespace zarn::platform
