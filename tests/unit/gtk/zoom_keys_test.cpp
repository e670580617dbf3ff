// Which keys the window takes as zoom gestures: Ctrl (Shift allowed, lock
// keys and AltGr ignored) with plus, "=", minus, 0 or their keypad keys.
#include <gtest/gtest.h>

#include <optional>

#include "shell/platform/gtk/gtk_zoom_gestures.h"

namespace zarn::platform::gtk {
namespace {

TEST(ZoomKeys, CtrlWithTheZoomKeysAndNothingElse) {
    const auto ctrl = GDK_CONTROL_MASK;
    const auto with = [](auto a, auto b) { return static_cast<GdkModifierType>(a | b); };
    struct Case {
        guint keyval;
        GdkModifierType modifiers;
        std::optional<ZoomChange> change;
    };
    const Case cases[] = {
        {GDK_KEY_plus, ctrl, ZoomChange::In},
        {GDK_KEY_plus, with(ctrl, GDK_SHIFT_MASK), ZoomChange::In},
        {GDK_KEY_equal, ctrl, ZoomChange::In},
        {GDK_KEY_KP_Add, with(ctrl, GDK_MOD2_MASK), ZoomChange::In},  // Num Lock on
        {GDK_KEY_plus, with(ctrl, GDK_LOCK_MASK), ZoomChange::In},    // Caps Lock on
        {GDK_KEY_minus, ctrl, ZoomChange::Out},
        {GDK_KEY_underscore, with(ctrl, GDK_SHIFT_MASK), ZoomChange::Out},
        {GDK_KEY_KP_Subtract, ctrl, ZoomChange::Out},
        {GDK_KEY_0, ctrl, ZoomChange::Reset},
        {GDK_KEY_KP_0, with(ctrl, GDK_MOD2_MASK), ZoomChange::Reset},
        {GDK_KEY_plus, GdkModifierType{}, std::nullopt},
        {GDK_KEY_0, GDK_SHIFT_MASK, std::nullopt},
        {GDK_KEY_plus, with(ctrl, GDK_MOD1_MASK), std::nullopt},  // Alt
        {GDK_KEY_0, with(ctrl, GDK_SUPER_MASK), std::nullopt},
        {GDK_KEY_0, with(ctrl, GDK_MOD4_MASK), std::nullopt},         // Super, as X reports it
        {GDK_KEY_minus, with(ctrl, GDK_MOD5_MASK), ZoomChange::Out},  // AltGr
        {GDK_KEY_1, ctrl, std::nullopt},
        {GDK_KEY_r, ctrl, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << gdk_keyval_name(c.keyval) << " with modifiers " << c.modifiers);
        EXPECT_EQ(zoom_key(c.keyval, c.modifiers), c.change);
    }
}

}  // namespace
}  // namespace zarn::platform::gtk
