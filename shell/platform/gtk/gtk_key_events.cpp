/*
 * Reads a key press's hardware key code again in the keyboard's group 0, whatever layout is
 * active; held modifiers still count, so Shift can change the symbol.
 */
#include "shell/platform/gtk/gtk_key_events.h"

namespace zarn::platform::gtk {

guint first_layout_keyval(const GdkEventKey* event) {
    if (!event->window) return 0;
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    if (!gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                             static_cast<GdkModifierType>(event->state), 0, &keyval, nullptr, nullptr,
                                             nullptr))
        return 0;
    return keyval;
}

}  // namespace zarn::platform::gtk
