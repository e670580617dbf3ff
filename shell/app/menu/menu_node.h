#pragma once
// A menu or menu item that page script built, held in the resource table by
// id. Menus and submenus hold their children by shared pointer, so a child
// that the page closes stays in the menus that hold it. The same item may
// sit in several menus; a menu never contains itself. Main-thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app/resources/image_resource.h"
#include "shell/app/resources/resource_table.h"
#include "shell/platform/menu_model.h"

namespace zarn::app {

enum class MenuKind { Menu, Submenu, MenuItem, Check, Icon, Predefined };

// The kind's name as pages write it: "Menu", "Submenu", "MenuItem", ...
std::string_view menu_kind_name(MenuKind kind);
std::optional<MenuKind> parse_menu_kind(std::string_view name);

struct MenuNode : Resource {
    MenuKind kind = MenuKind::MenuItem;
    ResourceId rid = 0;  // its id in the resource table
    std::string id;      // the page's id for it, reported when it is chosen
    std::string text;
    bool enabled = true;
    bool checked = false;                              // check items
    std::optional<platform::Accelerator> accelerator;  // items
    std::shared_ptr<const ImageResource> icon;         // icon items
    std::optional<platform::StandardAction> action;    // predefined items; none is a separator
    std::vector<std::shared_ptr<MenuNode>> children;   // menus and submenus

    bool holds_items() const { return kind == MenuKind::Menu || kind == MenuKind::Submenu; }
};

// True when `node` is `target` or holds it at any depth.
bool menu_contains(const MenuNode& node, const MenuNode& target);

// The longest chain of nested menus below `node` (0 for an item or an empty
// menu), or `limit + 1` for any chain longer than `limit`.
std::size_t menu_nesting(const MenuNode& node, std::size_t limit);

// The first node below `root` with this id, searching submenus too.
std::shared_ptr<MenuNode> find_menu_item(const MenuNode& root, std::string_view id);

// Every check item with this id below `root`.
std::vector<std::shared_ptr<MenuNode>> find_check_items(const MenuNode& root, std::string_view id);

}  // namespace zarn::app
