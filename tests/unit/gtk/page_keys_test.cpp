// Which keys stay the window's while the page has the focus, which move
// through the history, and which reload once the page left them.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shell/platform/gtk/gtk_page_keys.h"

namespace zarn::platform::gtk {
namespace {

// Checks the key rules as plain functions of a key value and a modifier mask, without a window or
// an event. The sample menu goes through window_keys once, and is_one_of then tells whether a key
// press matches one of the keys found; the history and reload rules need no menu. Lock keys must
// not change an answer, while an added Shift, Ctrl or Alt does. The masks are combined as
// integers, which C++ does not turn back into GDK's enum without a cast.
GdkModifierType mods(guint bits) { return static_cast<GdkModifierType>(bits); }

// The tables below expect the primary modifier alone to be Ctrl: primary("w") is Ctrl+W, and
// primary("z", true) is Ctrl+Shift+Z.
Accelerator primary(const char* key, bool shift = false) {
    Accelerator a;
    a.key = key;
    a.primary = true;
    a.shift = shift;
    return a;
}

// An item with macos_only set still carries its key, so the Ctrl+H row fails if window_keys does
// not leave such items out.
MenuItem item(StandardAction action, std::optional<Accelerator> key, bool macos_only = false) {
    MenuItem i;
    i.action = action;
    i.accelerator = std::move(key);
    i.macos_only = macos_only;
    return i;
}

// The standard bar's items with keys, one window action nested a level
// deeper, and a page's own item on Ctrl+Q's neighbour.
Menu sample_menu() {
    // With control set as well, the primary modifier cannot be Ctrl too; the table expects Super
    // in its place, so this is Ctrl+Super+F and plain Ctrl+F stays free for the page.
    Accelerator control_command_f = primary("f");
    control_command_f.control = true;
    Accelerator alt_command_h = primary("h");
    alt_command_h.alt = true;
    CustomItem own;
    own.id = "own";
    own.accelerator = primary("e");
    Menu menu;
    // The full-screen item sits inside "More", so its rows hold only if window_keys also walks
    // nested submenus.
    menu.submenus = {
        {"Zarn", "", true, {item(StandardAction::Hide, primary("h"), true), item(StandardAction::Quit, primary("q"))}},
        {"File", "", true, {item(StandardAction::CloseWindow, primary("w"))}},
        {"Edit",
         "",
         true,
         {item(StandardAction::Undo, primary("z")), item(StandardAction::Redo, primary("z", true)), Separator{},
          item(StandardAction::Cut, primary("x")), item(StandardAction::Copy, primary("c")),
          item(StandardAction::Paste, primary("v")), item(StandardAction::SelectAll, primary("a")), own}},
        {"View",
         "",
         true,
         {Submenu{"More", "", true, {item(StandardAction::ToggleFullScreen, control_command_f)}},
          item(StandardAction::HideOthers, alt_command_h, true)}},
        {"Window", "", true, {item(StandardAction::Minimize, primary("m"))}},
    };
    return menu;
}

TEST(PageKeys, TheWindowKeepsQuitCloseAndFullScreenWhateverThePageDoes) {
    // F11 is no accelerator in the sample menu; window_keys has to add it for the full-screen
    // item.
    const auto keys = window_keys(sample_menu());
    const auto ctrl = GDK_CONTROL_MASK;
    struct Case {
        guint keyval;
        guint modifiers;
        bool window;
    };
    // The case of the key value cannot decide a match. Caps Lock and Shift both turn q into Q, yet
    // Ctrl+Q with Caps Lock is still the window's, while Ctrl+Shift+Q is not; only the Shift bit
    // tells them apart.
    const Case cases[] = {
        {GDK_KEY_q, ctrl, true},
        {GDK_KEY_Q, ctrl | GDK_LOCK_MASK, true},  // Caps Lock on
        {GDK_KEY_q, ctrl | GDK_MOD2_MASK, true},  // Num Lock on
        {GDK_KEY_w, ctrl, true},
        {GDK_KEY_F11, 0, true},
        // Ctrl+Super+F as X reports Super, with or without its virtual names.
        {GDK_KEY_f, ctrl | GDK_MOD4_MASK, true},
        {GDK_KEY_f, ctrl | GDK_MOD4_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK, true},
        {GDK_KEY_f, ctrl, false},  // find in the page
        {GDK_KEY_q, 0, false},
        {GDK_KEY_Q, ctrl | GDK_SHIFT_MASK, false},
        {GDK_KEY_q, ctrl | GDK_MOD1_MASK, false},
        {GDK_KEY_F11, GDK_SHIFT_MASK, false},
        // The editing keys, Minimize and a page's own item go to the page.
        {GDK_KEY_z, ctrl, false},
        {GDK_KEY_Z, ctrl | GDK_SHIFT_MASK, false},
        {GDK_KEY_x, ctrl, false},
        {GDK_KEY_c, ctrl, false},
        {GDK_KEY_v, ctrl, false},
        {GDK_KEY_a, ctrl, false},
        {GDK_KEY_m, ctrl, false},
        {GDK_KEY_e, ctrl, false},
        // Items drawn only on macOS bind nothing here.
        {GDK_KEY_h, ctrl, false},
    };
    for (const auto& c : cases) {
        // Several rows share a key value, so the trace adds the modifier bits as a decimal number:
        // 4 is Ctrl alone, 12 is Ctrl with Mod1.
        SCOPED_TRACE(::testing::Message() << gdk_keyval_name(c.keyval) << " with modifiers " << c.modifiers);
        EXPECT_EQ(is_one_of(c.keyval, mods(c.modifiers), keys), c.window);
    }
}

TEST(PageKeys, AMenuWithoutWindowItemsKeepsNothing) {
    Menu menu;
    // Paste has a key but is not a window action. The empty result also shows that F11 is not kept
    // for every menu.
    menu.submenus = {{"Edit", "", true, {item(StandardAction::Paste, primary("v"))}}};
    EXPECT_TRUE(window_keys(menu).empty());
    EXPECT_TRUE(window_keys(Menu{}).empty());
}

TEST(PageKeys, AltWithTheArrowsAndTheBackAndForwardKeysMoveThroughTheHistory) {
    struct Case {
        guint keyval;
        guint modifiers;
        std::optional<HistoryStep> step;
    };
    // The arrows need Alt and no Shift or Ctrl, whereas the dedicated Back and Forward keys work
    // without modifiers and Ctrl turns Back into another key. Num Lock's bit and the Meta bit that
    // can accompany Alt are ignored, so the keypad's Left with Alt and Num Lock still steps back.
    const Case cases[] = {
        {GDK_KEY_Left, GDK_MOD1_MASK, HistoryStep::Back},
        {GDK_KEY_KP_Left, GDK_MOD1_MASK | GDK_MOD2_MASK, HistoryStep::Back},
        {GDK_KEY_Left, GDK_MOD1_MASK | GDK_META_MASK, HistoryStep::Back},  // Meta on the Alt key
        {GDK_KEY_Right, GDK_MOD1_MASK, HistoryStep::Forward},
        {GDK_KEY_KP_Right, GDK_MOD1_MASK, HistoryStep::Forward},
        {GDK_KEY_Back, 0, HistoryStep::Back},
        {GDK_KEY_Forward, 0, HistoryStep::Forward},
        {GDK_KEY_Left, 0, std::nullopt},  // the caret's
        {GDK_KEY_Left, GDK_CONTROL_MASK, std::nullopt},
        {GDK_KEY_Left, GDK_MOD1_MASK | GDK_SHIFT_MASK, std::nullopt},
        {GDK_KEY_Left, GDK_MOD1_MASK | GDK_CONTROL_MASK, std::nullopt},  // switches workspaces on some desktops
        {GDK_KEY_Up, GDK_MOD1_MASK, std::nullopt},
        {GDK_KEY_Back, GDK_CONTROL_MASK, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << gdk_keyval_name(c.keyval) << " with modifiers " << c.modifiers);
        EXPECT_EQ(history_key(c.keyval, mods(c.modifiers)), c.step);
    }
}

TEST(PageKeys, F5AloneReloadsAndShiftCtrlRIsThePages) {
    // Num Lock, here GDK_MOD2_MASK, does not count as a modifier, but Ctrl or Shift makes F5 a
    // different key that must not reload.
    EXPECT_TRUE(is_reload_key(GDK_KEY_F5, mods(0)));
    EXPECT_TRUE(is_reload_key(GDK_KEY_F5, mods(GDK_MOD2_MASK)));
    EXPECT_FALSE(is_reload_key(GDK_KEY_F5, mods(GDK_CONTROL_MASK)));
    EXPECT_FALSE(is_reload_key(GDK_KEY_F5, mods(GDK_SHIFT_MASK)));
    EXPECT_FALSE(is_reload_key(GDK_KEY_R, mods(GDK_CONTROL_MASK | GDK_SHIFT_MASK)));
    EXPECT_FALSE(is_reload_key(GDK_KEY_r, mods(GDK_CONTROL_MASK)));  // the page script's
}

TEST(PageKeys, MouseButtonsEightAndNineAreBackAndForward) {
    EXPECT_EQ(history_button(8), HistoryStep::Back);
    EXPECT_EQ(history_button(9), HistoryStep::Forward);
    // X reports the wheel as buttons 4 to 7, so those must never move through the history; 7 and
    // 10 also check both edges of the accepted pair.
    for (guint other : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 10U}) EXPECT_EQ(history_button(other), std::nullopt) << other;
}

}  // namespace
}  // namespace zarn::platform::gtk
