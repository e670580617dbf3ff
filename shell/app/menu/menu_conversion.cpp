/*
 * Turns a MenuNode tree into the menu model a backend draws, and a platform menu back into nodes.
 * For the first direction, ModelBuilder walks the tree with two methods that call each other:
 * submenu() goes through the children, and entry() converts one and returns to submenu() for
 * nested menus. One builder serves one model, because its entry counter runs across the whole
 * walk. The first error ends the walk, so callers get a full model or none. In the other
 * direction, nodes go through a callback before their final ids are set and before they are linked
 * to a parent.
 */
#include "shell/app/menu/menu_conversion.h"

#include <string>
#include <utility>

#include "shell/app/menu/menu_limits.h"

namespace zarn::app {
namespace {

using platform::StandardAction;

// Items that only exist on macOS stay in the model and are not drawn here.
bool macos_only(StandardAction action) {
    return action == StandardAction::Services || action == StandardAction::Hide || action == StandardAction::HideOthers;
}

class ModelBuilder {
public:
    Result<platform::Submenu> submenu(const MenuNode& menu, std::size_t depth) {
        // The root is depth 0, so 16 levels of submenus below it pass and a 17th is refused. This
        // also bounds the recursion.
        if (depth > kMaxMenuNesting)
            return make_error("menus are nested deeper than " + std::to_string(kMaxMenuNesting) + " levels");
        platform::Submenu out{menu.text, "", menu.enabled, {}};
        out.entries.reserve(menu.children.size());
        for (const auto& child : menu.children) {
            // Counted before converting, and a shared submenu counts again wherever it appears. A
            // submenu of 999 items placed 20 times gives 20 * (1 + 999) = 20000 entries and
            // passes; one more entry fails.
            if (++drawn_ > kMaxDrawnEntries) {
                return make_error("the menu has more than " + std::to_string(kMaxDrawnEntries) +
                                  " entries with its submenus");
            }
            auto entry = this->entry(*child, depth);
            if (!entry) return std::move(entry).error();
            out.entries.push_back(std::move(entry).value());
        }
        return out;
    }

private:
    Result<platform::MenuEntry> entry(const MenuNode& node, std::size_t depth) {
        switch (node.kind) {
            case MenuKind::Menu:  // never a child; kept out by insertion
            case MenuKind::Submenu: {
                auto nested = submenu(node, depth + 1);
                if (!nested) return std::move(nested).error();
                return platform::MenuEntry(std::move(nested).value());
            }
            case MenuKind::Predefined: {
                // A predefined node without an action is a separator; its text, id and enabled
                // state are dropped.
                if (!node.action) return platform::MenuEntry(platform::Separator{});
                platform::MenuItem item{node.text,    node.accelerator,         *node.action,
                                        node.enabled, macos_only(*node.action), node.id};
                return platform::MenuEntry(std::move(item));
            }
            case MenuKind::MenuItem:
            case MenuKind::Check:
            case MenuKind::Icon: break;
        }
        platform::CustomItem item{node.id, node.text, node.accelerator, node.enabled, std::nullopt, std::nullopt};
        // Set even when unticked: a present false tells a check item from a plain one. An icon
        // item without a picture comes out as a plain item.
        if (node.kind == MenuKind::Check) item.checked = node.checked;
        if (node.kind == MenuKind::Icon && node.icon)
            item.icon = platform::MenuIcon{node.icon->width(), node.icon->height(), node.icon->rgba()};
        return platform::MenuEntry(std::move(item));
    }

    std::size_t drawn_ = 0;
};

}  // namespace

Result<platform::Submenu> context_menu_model(const MenuNode& menu) { return ModelBuilder().submenu(menu, 0); }

Result<platform::Menu> menu_bar_model(const MenuNode& menu, platform::AboutMetadata about) {
    // Runs before the conversion because std::get below would throw on an entry that is not a
    // Submenu. Positions in the message count from 0.
    for (std::size_t i = 0; i < menu.children.size(); ++i) {
        const MenuNode& child = *menu.children[i];
        if (child.kind != MenuKind::Submenu) {
            return make_error("a menu bar holds submenus only, and entry " + std::to_string(i) + " is a " +
                              std::string(menu_kind_name(child.kind)));
        }
    }
    auto entries = ModelBuilder().submenu(menu, 0);
    if (!entries) return std::move(entries).error();
    platform::Menu bar;
    bar.about = std::move(about);
    for (auto& entry : entries->entries) bar.submenus.push_back(std::get<platform::Submenu>(std::move(entry)));
    return bar;
}

std::shared_ptr<MenuNode> menu_nodes_from_model(const platform::Menu& menu,
                                                const std::function<void(const std::shared_ptr<MenuNode>&)>& add) {
    auto root = std::make_shared<MenuNode>();
    root->kind = MenuKind::Menu;
    add(root);
    for (const auto& submenu : menu.submenus) {
        auto sub = std::make_shared<MenuNode>();
        sub->kind = MenuKind::Submenu;
        sub->text = submenu.title;
        sub->enabled = submenu.enabled;
        add(sub);
        // Comes after add(), which gives the node an id; set earlier, the model's identifier could
        // be overwritten.
        if (!submenu.identifier.empty()) sub->id = submenu.identifier;
        for (const auto& entry : submenu.entries) {
            auto node = std::make_shared<MenuNode>();
            // With no action set, this kind already means a separator, so separators need nothing
            // more.
            node->kind = MenuKind::Predefined;
            if (const auto* item = std::get_if<platform::MenuItem>(&entry)) {
                node->text = item->label;
                node->action = item->action;
                node->accelerator = item->accelerator;
                node->enabled = item->enabled;
            } else if (!std::holds_alternative<platform::Separator>(entry)) {
                continue;  // the standard bar holds standard items and separators only
            }
            add(node);
            // Replaces the id from add(), as for submenus; separators keep theirs.
            if (const auto* item = std::get_if<platform::MenuItem>(&entry)) node->id = platform::menu_item_id(*item);
            sub->children.push_back(std::move(node));
        }
        root->children.push_back(std::move(sub));
    }
    return root;
}

}  // namespace zarn::app
