#pragma once
// The options of `menu|new`: what the new menu or item is called, its
// state, shortcut, picture, standard action and first items. Options that
// do not apply to the kind are left alone.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/app/menu/menu_node.h"
#include "shell/app/resources/resource_table.h"
#include "shell/core/result.h"

namespace zarn::app {

struct NewMenuNode {
    std::shared_ptr<MenuNode> node;     // not yet in the resource table
    std::optional<std::string> own_id;  // the page's id for it, if it gave one
};

// A node of `kind` made from `options` (a JSON object).
Result<NewMenuNode> menu_node_from_options(const ResourceTable& resources, MenuKind kind, const nlohmann::json& options,
                                           std::string_view command);

}  // namespace zarn::app
