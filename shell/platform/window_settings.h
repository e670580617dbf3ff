#pragma once
// The window and web view fields that a window definition in the
// configuration and the options a backend receives share with the same
// meaning. Both derive from this struct, so the shell hands them over in one
// assignment.

#include <optional>
#include <string>

namespace zarn::platform {

struct WindowSettings {
    double width = 800;          // content width, logical points
    double height = 600;         // content height, logical points
    std::optional<double> x, y;  // used only when both are given
    std::optional<double> min_width, min_height, max_width, max_height;
    bool center = false;
    bool resizable = true;
    bool closable = true;
    bool fullscreen = false;
    bool focus = true;
    bool focusable = true;
    bool maximized = false;
    bool visible = true;
    bool decorations = true;
    bool always_on_bottom = false;
    bool always_on_top = false;
    bool visible_on_all_workspaces = false;
    bool skip_taskbar = false;

    // Kept from the configuration; no effect on this desktop. GTK 3 offers
    // no per-window switch for the maximize and minimize buttons, the X11
    // and Wayland window systems have no capture protection, and a
    // see-through window would need an RGBA visual and a compositor the
    // shell does not ask for.
    bool maximizable = true;
    bool minimizable = true;
    bool content_protected = false;
    bool transparent = false;
    // Kept from the configuration; no effect on this desktop: the window
    // class is the application id GTK derives from the identifier.
    std::optional<std::string> window_classname;

    // Web view.
    std::optional<std::string> user_agent;
    bool javascript_disabled = false;
    bool incognito = false;  // the web view keeps no cookies, cache or storage
    // The shell reports files dragged over and dropped on the web view as
    // DragDrop window events. Either way a drop never navigates the view,
    // and the page's own drop handling stays.
    bool drag_drop_enabled = true;
    // Kept from the configuration; no effect on this desktop: no zoom keys
    // are added for the page. (The program's reading zoom, services/zoom,
    // has keys of its own.)
    bool zoom_hotkeys_enabled = false;
};

}  // namespace zarn::platform
