#pragma once
// Whether a menu may take items: the one check before any item goes into a
// menu, so no menu ever holds itself and none outgrows the limits.

#include <cstddef>
#include <memory>
#include <vector>

#include "shell/app/menu/menu_node.h"
#include "shell/core/result.h"

namespace zarn::app {

// A menu may take `items` at `position` when it holds items, stays within
// the size and nesting limits, and none of them is a Menu or holds the menu.
Result<void> check_insertion(const MenuNode& menu, const std::vector<std::shared_ptr<MenuNode>>& items,
                             std::size_t position);

}  // namespace zarn::app
