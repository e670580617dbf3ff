#include "shell/app/menu/menu_node.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <utility>

namespace zarn::app {
namespace {

constexpr std::array<std::pair<MenuKind, std::string_view>, 6> kKindNames{{
    {MenuKind::Menu, "Menu"},
    {MenuKind::Submenu, "Submenu"},
    {MenuKind::MenuItem, "MenuItem"},
    {MenuKind::Check, "Check"},
    {MenuKind::Icon, "Icon"},
    {MenuKind::Predefined, "Predefined"},
}};

// Visits every node below `root` once, even where menus share items, so a
// page that nests one submenu many times over cannot make a walk explode.
void visit_below(const MenuNode& root, const std::function<bool(const std::shared_ptr<MenuNode>&)>& visit) {
    std::set<const MenuNode*> seen{&root};
    std::vector<const MenuNode*> pending{&root};
    while (!pending.empty()) {
        const MenuNode* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->children) {
            if (!seen.insert(child.get()).second) continue;
            if (!visit(child)) return;
            pending.push_back(child.get());
        }
    }
}

}  // namespace

std::string_view menu_kind_name(MenuKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return name;
    return "";
}

std::optional<MenuKind> parse_menu_kind(std::string_view name) {
    for (const auto& [kind, n] : kKindNames)
        if (n == name) return kind;
    return std::nullopt;
}

bool menu_contains(const MenuNode& node, const MenuNode& target) {
    if (&node == &target) return true;
    bool found = false;
    visit_below(node, [&](const std::shared_ptr<MenuNode>& child) {
        found = child.get() == &target;
        return !found;
    });
    return found;
}

std::size_t menu_nesting(const MenuNode& node, std::size_t limit) {
    // Level by level, each level's submenus counted once, and no further
    // than just past `limit`: however deep or wide a page has nested its
    // menus, the walk stays bounded and needs no recursion.
    std::set<const MenuNode*> level{&node};
    std::size_t nesting = 0;
    while (nesting <= limit) {
        std::set<const MenuNode*> next;
        for (const MenuNode* menu : level)
            for (const auto& child : menu->children)
                if (child->holds_items()) next.insert(child.get());
        if (next.empty()) return nesting;
        level = std::move(next);
        ++nesting;
    }
    return nesting;
}

std::shared_ptr<MenuNode> find_menu_item(const MenuNode& root, std::string_view id) {
    std::shared_ptr<MenuNode> found;
    visit_below(root, [&](const std::shared_ptr<MenuNode>& child) {
        if (child->id == id) found = child;
        return !found;
    });
    return found;
}

std::vector<std::shared_ptr<MenuNode>> find_check_items(const MenuNode& root, std::string_view id) {
    std::vector<std::shared_ptr<MenuNode>> found;
    visit_below(root, [&](const std::shared_ptr<MenuNode>& child) {
        if (child->kind == MenuKind::Check && child->id == id) found.push_back(child);
        return true;
    });
    return found;
}

}  // namespace zarn::app
