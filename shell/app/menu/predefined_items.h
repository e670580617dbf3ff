#pragma once
// The standard items a page can ask for by name ("Copy", "Quit",
// "Separator", ...): each one's action, label and usual shortcut.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/platform/menu_model.h"

namespace zarn::app {

struct PredefinedItem {
    std::string_view name;                           // as pages write it
    std::optional<platform::StandardAction> action;  // none for "Separator"
    std::string_view label;
    std::optional<platform::Accelerator> accelerator;
};

// The item named `name`, which may also be written as the action's id
// ("select-all" for "SelectAll").
std::optional<PredefinedItem> find_predefined_item(std::string_view name);

// The names pages may use, for error messages.
std::string predefined_item_names();

}  // namespace zarn::app
