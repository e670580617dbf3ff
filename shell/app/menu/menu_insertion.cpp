/*
 * Checks a proposed insertion without changing anything: first the receiving menu, the position
 * and the resulting size, then the items one by one, stopping at the first problem. The inserting
 * itself is left to the caller.
 */
#include "shell/app/menu/menu_insertion.h"

#include <string>

#include "shell/app/menu/menu_limits.h"

namespace zarn::app {

Result<void> check_insertion(const MenuNode& menu, const std::vector<std::shared_ptr<MenuNode>>& items,
                             std::size_t position) {
    const std::string name = "resource id " + std::to_string(menu.rid);
    if (!menu.holds_items())
        return make_error(name + " is a " + std::string(menu_kind_name(menu.kind)) + ", which holds no items");
    // A position equal to the size is allowed: it is the end of the menu.
    if (position > menu.children.size()) {
        return make_error("position " + std::to_string(position) + " is out of range for " + name + ", which holds " +
                          std::to_string(menu.children.size()) + " items");
    }
    if (menu.children.size() + items.size() > kMaxItemsPerMenu)
        return make_error("a menu holds at most " + std::to_string(kMaxItemsPerMenu) + " items");
    for (const auto& item : items) {
        const std::string item_name = "resource id " + std::to_string(item->rid);
        if (item->kind == MenuKind::Menu)
            return make_error(item_name + " is a Menu, which cannot be put inside a menu; use a Submenu");
        // Also true when the item is the menu itself.
        if (menu_contains(*item, menu))
            return make_error(item_name + " holds " + name + ", which would then hold itself");
        // The + 1 counts the item itself: a submenu with 15 levels below it passes, one with 16
        // does not.
        if (item->holds_items() && menu_nesting(*item, kMaxMenuNesting) + 1 > kMaxMenuNesting)
            return make_error("menus nest at most " + std::to_string(kMaxMenuNesting) + " levels deep");
    }
    return success();
}

}  // namespace zarn::app
