#pragma once
// What the window's key handlers need to read from a key press alike: the
// modifiers that make a different shortcut, and the key's symbol on the
// keyboard's first layout. Main-thread only, like the events.

#include <gtk/gtk.h>

namespace zarn::platform::gtk {

// The modifiers that make a different shortcut. Lock keys (Caps Lock, Num
// Lock) and AltGr, which some layouts need to type a character, do not.
inline constexpr guint kShortcutModifiers =
    GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_MOD4_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK;

// On a layout that is not Latin the key's own symbol is no Latin letter,
// digit or sign; the same key on the first layout of the keyboard is. 0
// when the keyboard has no such key.
guint first_layout_keyval(const GdkEventKey* event);

}  // namespace zarn::platform::gtk
