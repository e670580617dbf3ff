#pragma once
// Reading the menu commands' arguments: a menu or item named by resource id
// and kind, lists of [rid, kind] pairs, texts, positions. Refusals use the
// bridge's wording for arguments (command_args.h) or name the resource and
// what is wrong with it. Main-thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/app/command_call.h"
#include "shell/app/menu/menu_node.h"
#include "shell/app/resources/resource_table.h"
#include "shell/core/result.h"

namespace zarn::app {

// The menu node named by the arguments "rid" and "kind". A kind that does
// not match the node's own is refused, as is an id that names no menu node.
Result<std::shared_ptr<MenuNode>> menu_node_arg(const ResourceTable& resources, const CommandCall& call,
                                                std::string_view command);

// As menu_node_arg, with "kind" optional.
Result<std::shared_ptr<MenuNode>> menu_node_arg_any_kind(const ResourceTable& resources, const CommandCall& call,
                                                         std::string_view command);

// One [rid, kind] pair.
Result<std::shared_ptr<MenuNode>> menu_item_ref(const ResourceTable& resources, const nlohmann::json& pair,
                                                std::string_view command, std::string_view key);

// A list of [rid, kind] pairs; absent or null is an empty list.
Result<std::vector<std::shared_ptr<MenuNode>>> menu_item_refs(const ResourceTable& resources,
                                                              const nlohmann::json* list, std::string_view command,
                                                              std::string_view key);

// A text of at most kMaxMenuTextLength characters.
Result<std::string> menu_text(const nlohmann::json& value, std::string_view command, std::string_view key);

// [rid, id, kind], as pages receive a menu node.
nlohmann::json menu_node_triple(const MenuNode& node);

}  // namespace zarn::app
