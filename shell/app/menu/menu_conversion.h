#pragma once
// Between the menus pages build (MenuNode trees) and the platform's menu
// model: the model a backend draws for a menu bar or a context menu, and
// the resources that stand for the standard menu bar.

#include <functional>
#include <memory>

#include "shell/app/menu/menu_node.h"
#include "shell/core/result.h"
#include "shell/platform/menu_model.h"

namespace zarn::app {

// The entries of `menu` (a Menu or Submenu) as one context menu. Refuses
// menus nested or repeated past the limits in menu_limits.h.
Result<platform::Submenu> context_menu_model(const MenuNode& menu);

// `menu` (a Menu whose entries are all submenus) as a menu bar.
Result<platform::Menu> menu_bar_model(const MenuNode& menu, platform::AboutMetadata about);

// The standard menu bar as resources: a Menu of Submenus of predefined
// items. `add` puts each new node into the resource table and gives it its
// resource id and id.
std::shared_ptr<MenuNode> menu_nodes_from_model(const platform::Menu& menu,
                                                const std::function<void(const std::shared_ptr<MenuNode>&)>& add);

}  // namespace zarn::app
