#pragma once
// Reads a shortcut as pages write it: modifiers and one key joined by "+",
// as in "CmdOrCtrl+Shift+K". Case does not matter.
//
//   CmdOrCtrl, CommandOrControl, Ctrl, Control  the primary modifier
//                                               (Control on this desktop)
//   Cmd, Command, Super, Meta                   the second one (Super here)
//   Shift; Alt, Option
//
// The key is a letter, a digit, F1 to F24, or one of Space, Enter (Return),
// Tab, Escape (Esc), Backspace, Delete, Insert, Home, End, PageUp, PageDown,
// Up, Down, Left, Right, Plus, Minus, Comma, Period.

#include <string_view>

#include "shell/core/result.h"
#include "shell/platform/menu_model.h"

namespace zarn::app {

Result<platform::Accelerator> parse_accelerator(std::string_view text);

}  // namespace zarn::app
