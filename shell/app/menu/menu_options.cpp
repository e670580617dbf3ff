/*
 * Builds a MenuNode, not yet registered, from the options a page gives. Predefined items are
 * filled in first, so that the text and accelerator options read afterwards can replace their
 * defaults. The first bad option ends the call with an error, so no half-made node gets out. The
 * item, checked, icon and items options are skipped, whatever their type, for kinds they do not
 * belong to.
 */
#include "shell/app/menu/menu_options.h"

#include <cstdint>
#include <limits>

#include "shell/app/command_args.h"
#include "shell/app/menu/accelerator_text.h"
#include "shell/app/menu/menu_args.h"
#include "shell/app/menu/menu_insertion.h"
#include "shell/app/menu/predefined_items.h"

namespace zarn::app {

using nlohmann::json;

Result<NewMenuNode> menu_node_from_options(const ResourceTable& resources, MenuKind kind, const json& options,
                                           std::string_view command) {
    // Null counts as left out.
    auto option = [&](const char* key) -> const json* {
        // The pointer leads into options, so it is good only while that object lives unchanged.
        auto found = options.find(key);
        return found == options.end() || found->is_null() ? nullptr : &*found;
    };

    auto node = std::make_shared<MenuNode>();
    node->kind = kind;
    if (kind == MenuKind::Predefined) {
        const json* item = option("item");
        // Either a name, or a map whose one key is the name.
        std::string item_name;
        // Only the key of the map is read; its value is not looked at here.
        if (item && item->is_string()) item_name = item->get<std::string>();
        else if (item && item->is_object() && item->size() == 1) item_name = item->begin().key();
        auto predefined = find_predefined_item(item_name);
        if (!predefined) {
            return make_error(invalid_args_text("options.item", command,
                                                (item ? describe_json_value(*item) : std::string("nothing")) +
                                                    ", expected one of " + predefined_item_names()));
        }
        node->action = predefined->action;
        node->text = predefined->label;
        node->accelerator = predefined->accelerator;
    }
    if (const json* text = option("text")) {
        auto value = menu_text(*text, command, "options.text");
        if (!value) return std::move(value).error();
        node->text = std::move(value).value();
    }
    if (const json* enabled = option("enabled")) {
        if (!enabled->is_boolean())
            return make_error(invalid_args_text(
                "options.enabled", command, "invalid type: " + describe_json_value(*enabled) + ", expected a boolean"));
        node->enabled = enabled->get<bool>();
    }
    if (const json* checked = option("checked"); checked && kind == MenuKind::Check) {
        if (!checked->is_boolean())
            return make_error(invalid_args_text(
                "options.checked", command, "invalid type: " + describe_json_value(*checked) + ", expected a boolean"));
        node->checked = checked->get<bool>();
    }
    // Read for any kind. A null cannot clear a predefined item's shortcut, since null counts as
    // left out.
    if (const json* accelerator = option("accelerator")) {
        auto text = menu_text(*accelerator, command, "options.accelerator");
        if (!text) return std::move(text).error();
        auto parsed = parse_accelerator(*text);
        if (!parsed) return std::move(parsed).error();
        node->accelerator = std::move(parsed).value();
    }
    if (const json* icon = option("icon"); icon && kind == MenuKind::Icon) {
        // The range is checked at 64 bits before the conversion, which could otherwise cut a large
        // number down to another resource's id. Negative numbers and fractions fail the first
        // test.
        if (!icon->is_number_unsigned() || icon->get<std::uint64_t>() > std::numeric_limits<ResourceId>::max())
            return make_error(
                invalid_args_text("options.icon", command,
                                  "invalid type: " + describe_json_value(*icon) + ", expected an image resource id"));
        auto image = resources.get<ImageResource>(icon->get<ResourceId>());
        if (!image) return make_error("resource id " + icon->dump() + " is not an image");
        // Shared ownership keeps the picture alive for as long as the node holds it.
        node->icon = std::move(image);
    }
    if (node->holds_items()) {
        auto items = menu_item_refs(resources, option("items"), command, "options.items");
        if (!items) return std::move(items).error();
        // Position 0 fits because the new node has no children yet; they are assigned only once
        // the check passes.
        if (auto ok = check_insertion(*node, *items, 0); !ok) return ok.error();
        node->children = std::move(items).value();
    }
    // The page's id travels beside the node, not in node->id, so the caller can tell a given id
    // from none.
    NewMenuNode made{node, std::nullopt};
    if (const json* id = option("id")) {
        auto value = menu_text(*id, command, "options.id");
        if (!value) return std::move(value).error();
        made.own_id = std::move(value).value();
    }
    return made;
}

}  // namespace zarn::app
