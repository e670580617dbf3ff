/*
 * Keeps one fixed table of standard menu items and answers both lookups and error texts from it,
 * so a new row becomes available to both at once.
 */
#include "shell/app/menu/predefined_items.h"

namespace zarn::app {
namespace {

using platform::Accelerator;
using platform::StandardAction;

// Only the key and shift vary: z alone is undo, z with shift is redo.
Accelerator primary(const char* key, bool shift = false) { return Accelerator{key, true, shift, false, false}; }

const std::vector<PredefinedItem>& predefined_items() {
    // Built once, on first use. The string views point at literals, so a copied item stays valid.
    static const std::vector<PredefinedItem> items = {
        {"Separator", std::nullopt, "", std::nullopt},
        {"Copy", StandardAction::Copy, "&Copy", primary("c")},
        {"Cut", StandardAction::Cut, "Cu&t", primary("x")},
        {"Paste", StandardAction::Paste, "&Paste", primary("v")},
        {"SelectAll", StandardAction::SelectAll, "Select &All", primary("a")},
        {"Undo", StandardAction::Undo, "Undo", primary("z")},
        {"Redo", StandardAction::Redo, "Redo", primary("z", true)},
        {"Minimize", StandardAction::Minimize, "&Minimize", primary("m")},
        {"Maximize", StandardAction::Zoom, "Zoom", std::nullopt},
        {"Fullscreen", StandardAction::ToggleFullScreen, "Toggle Full Screen", std::nullopt},
        {"Hide", StandardAction::Hide, "Hide", primary("h")},
        {"HideOthers", StandardAction::HideOthers, "Hide Others", std::nullopt},
        {"CloseWindow", StandardAction::CloseWindow, "C&lose Window", primary("w")},
        {"Quit", StandardAction::Quit, "Quit", primary("q")},
        {"About", StandardAction::About, "About", std::nullopt},
        {"Services", StandardAction::Services, "Services", std::nullopt},
    };
    return items;
}

}  // namespace

std::optional<PredefinedItem> find_predefined_item(std::string_view name) {
    for (const auto& item : predefined_items()) {
        // Both spellings of a row are tried before the next row. The separator has no action, so
        // that is tested before the dereference.
        if (item.name == name) return item;
        if (item.action && platform::standard_action_id(*item.action) == name) return item;
    }
    return std::nullopt;
}

// Lists the table's own names in row order, without the action ids that lookups also accept.
std::string predefined_item_names() {
    std::string names;
    for (const auto& item : predefined_items()) {
        if (!names.empty()) names += ", ";
        names += item.name;
    }
    return names;
}

}  // namespace zarn::app
