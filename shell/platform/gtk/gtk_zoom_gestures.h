#pragma once
// The reader's zoom gestures of one window. Ctrl with plus, "=" or keypad
// plus zooms in, Ctrl with minus or keypad minus zooms out, Ctrl with 0 or
// keypad 0 goes back to 100%; Shift may be held as well, since some
// keyboards need it for plus. Ctrl with the wheel over the web view zooms
// one step per notch. Each gesture is reported to the handler and then
// ends there: neither the page nor the menu bar's keys see it.
//
// Main-thread only, like the window and its view.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>

#include "shell/platform/zoom_gesture.h"

namespace zarn::platform::gtk {

using ZoomHandler = std::function<void(ZoomChange)>;

// Watches keys pressed in `window` and the wheel over `view`. The handler
// is kept with the window and the view and freed with the last of them.
void install_zoom_gestures(GtkWindow* window, WebKitWebView* view, ZoomHandler on_request);

// The zoom change a key stands for when pressed with `modifiers` (the
// event's state); nothing for every other key and for other modifiers
// than Ctrl (with or without Shift).
std::optional<ZoomChange> zoom_key(guint keyval, GdkModifierType modifiers);

}  // namespace zarn::platform::gtk
