#pragma once
// A platform-neutral menu: submenus of items and separators. Only a backend
// knows how to draw it and what the standard actions do. The standard menu
// bar holds standard items only; menus that pages build add items of their
// own (with an id, a check state or an icon) and nest submenus.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/core/rgba_image.h"

namespace zarn::platform {

// A key equivalent: one key plus modifiers. `primary` is Command on macOS
// and Control elsewhere.
struct Accelerator {
    std::string key;  // lower-case letter
    bool primary = false;
    bool shift = false;
    bool alt = false;
    bool control = false;  // the Control key as such (beside primary)
};

// The standard actions a menu item can carry.
enum class StandardAction {
    About,
    Services,
    Hide,
    HideOthers,
    Quit,
    CloseWindow,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    ToggleFullScreen,
    Minimize,
    Zoom,
};

// The id a menu activation is reported under: the action's name in
// lower-case words joined by "-".
constexpr std::string_view standard_action_id(StandardAction action) {
    switch (action) {
        case StandardAction::About: return "about";
        case StandardAction::Services: return "services";
        case StandardAction::Hide: return "hide";
        case StandardAction::HideOthers: return "hide-others";
        case StandardAction::Quit: return "quit";
        case StandardAction::CloseWindow: return "close-window";
        case StandardAction::Undo: return "undo";
        case StandardAction::Redo: return "redo";
        case StandardAction::Cut: return "cut";
        case StandardAction::Copy: return "copy";
        case StandardAction::Paste: return "paste";
        case StandardAction::SelectAll: return "select-all";
        case StandardAction::ToggleFullScreen: return "toggle-full-screen";
        case StandardAction::Minimize: return "minimize";
        case StandardAction::Zoom: return "zoom";
    }
    return "";
}

struct MenuItem {
    std::string label;  // stored with "&" before a mnemonic letter
    std::optional<Accelerator> accelerator;
    StandardAction action = StandardAction::About;
    bool enabled = true;
    bool macos_only = false;  // kept in the model, drawn only where it exists
    std::string id;           // reported when chosen; "" reports standard_action_id(action)
};

// The id a chosen standard item is reported under.
inline std::string menu_item_id(const MenuItem& item) {
    return item.id.empty() ? std::string(standard_action_id(item.action)) : item.id;
}

using MenuIcon = RgbaImage;

// An item with no standard action: choosing it only reports its id. A check
// item carries its state and flips it when chosen.
struct CustomItem {
    std::string id;
    std::string label;  // stored with "&" before a mnemonic letter
    std::optional<Accelerator> accelerator;
    bool enabled = true;
    std::optional<bool> checked;  // set for a check item
    std::optional<MenuIcon> icon;
};

struct Separator {};

struct Submenu;
// A Submenu entry is a nested submenu.
using MenuEntry = std::variant<MenuItem, Separator, CustomItem, Submenu>;

struct Submenu {
    std::string title;
    std::string identifier;  // "" or a fixed role such as "window" or "help"
    bool enabled = true;
    std::vector<MenuEntry> entries;
};

// Where a context menu opens: logical pixels from the top-left corner of the
// window's web view.
struct PopupPosition {
    double x = 0;
    double y = 0;
};

struct AboutMetadata {
    std::string name;
    std::string version;
    std::optional<std::string> copyright;
    std::vector<std::string> authors;
};

struct Menu {
    std::vector<Submenu> submenus;
    AboutMetadata about;
};

}  // namespace zarn::platform
