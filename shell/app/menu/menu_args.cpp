/*
 * Turns the JSON arguments of menu commands into shared MenuNode pointers and checked texts. A
 * node can be named by separate "rid" and "kind" arguments or by a [rid, kind] pair; both routes
 * meet in lookup, which reads the resource table and checks the kind. Each step returns a Result,
 * and the first error goes back to the caller unchanged. The table is only read here.
 */
#include "shell/app/menu/menu_args.h"

#include <limits>

#include "shell/app/command_args.h"
#include "shell/app/menu/menu_limits.h"

namespace zarn::app {
namespace {

using nlohmann::json;

std::string kind_list() { return "Menu, Submenu, MenuItem, Check, Icon, Predefined"; }

Result<MenuKind> kind_value(const json& value, std::string_view command, std::string_view key) {
    if (!value.is_string()) {
        return make_error(
            invalid_args_text(key, command, "invalid type: " + describe_json_value(value) + ", expected a menu kind"));
    }
    auto kind = parse_menu_kind(value.get<std::string>());
    if (!kind) {
        return make_error(invalid_args_text(
            key, command, "unknown menu kind " + describe_json_value(value) + ", expected one of " + kind_list()));
    }
    return *kind;
}

Result<ResourceId> rid_value(const json& value, std::string_view command, std::string_view key) {
    // The type is tested first because get throws on a value that is not a number. Comparing in 64
    // bits refuses 4294967296 before the conversion to ResourceId; -1 and 1.5 already fail as not
    // unsigned.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        return make_error(invalid_args_text(
            key, command, "invalid type: " + describe_json_value(value) + ", expected a resource id"));
    }
    return value.get<ResourceId>();
}

Result<std::shared_ptr<MenuNode>> lookup(const ResourceTable& resources, ResourceId rid, std::optional<MenuKind> kind) {
    auto node = resources.get<MenuNode>(rid);
    if (!node) {
        // Asking again for the base type tells an id held by some other resource from an id the
        // table does not have, so the two get different messages.
        if (resources.get<Resource>(rid)) {
            return make_error("resource id " + std::to_string(rid) + " is not a menu or menu item");
        }
        return make_error("resource id " + std::to_string(rid) + " not found");
    }
    // Without a kind, a menu node of any kind is accepted.
    if (kind && *kind != node->kind) {
        return make_error("resource id " + std::to_string(rid) + " is a " + std::string(menu_kind_name(node->kind)) +
                          ", not a " + std::string(menu_kind_name(*kind)));
    }
    return node;
}

// Decides only whether a missing kind is refused. A kind that is given is checked against the node
// either way.
enum class KindArg { Required, Optional };

Result<std::shared_ptr<MenuNode>> node_from_args(const ResourceTable& resources, const CommandCall& call,
                                                 std::string_view command, KindArg kind_arg) {
    auto rid = required_u32_arg(call, command, "rid");
    if (!rid) return std::move(rid).error();
    auto kind_json = find_arg(call, command, "kind");
    if (!kind_json) return std::move(kind_json).error();
    std::optional<MenuKind> kind;
    // There are two levels of absence: a null pointer when the argument is missing, and a JSON
    // null when it was sent empty. Both count as no kind, so a required kind sent as null is
    // reported as missing.
    if (*kind_json && !(*kind_json)->is_null()) {
        auto parsed = kind_value(**kind_json, command, "kind");
        if (!parsed) return std::move(parsed).error();
        kind = *parsed;
    } else if (kind_arg == KindArg::Required) {
        return make_error(missing_arg_text("kind", command));
    }
    return lookup(resources, *rid, kind);
}

}  // namespace

Result<std::shared_ptr<MenuNode>> menu_node_arg(const ResourceTable& resources, const CommandCall& call,
                                                std::string_view command) {
    return node_from_args(resources, call, command, KindArg::Required);
}

Result<std::shared_ptr<MenuNode>> menu_node_arg_any_kind(const ResourceTable& resources, const CommandCall& call,
                                                         std::string_view command) {
    return node_from_args(resources, call, command, KindArg::Optional);
}

Result<std::shared_ptr<MenuNode>> menu_item_ref(const ResourceTable& resources, const json& pair,
                                                std::string_view command, std::string_view key) {
    // The size check must come before pair[0] and pair[1], since indexing a const JSON array past
    // its end is undefined.
    if (!pair.is_array() || pair.size() != 2) {
        return make_error(invalid_args_text(
            key, command, "invalid type: " + describe_json_value(pair) + ", expected a [rid, kind] pair"));
    }
    // The rid is read before the kind, so a pair with both wrong is refused for its rid. Errors
    // carry the key of the argument that held the pair.
    auto rid = rid_value(pair[0], command, key);
    if (!rid) return std::move(rid).error();
    auto kind = kind_value(pair[1], command, key);
    if (!kind) return std::move(kind).error();
    return lookup(resources, *rid, *kind);
}

Result<std::vector<std::shared_ptr<MenuNode>>> menu_item_refs(const ResourceTable& resources, const json* list,
                                                              std::string_view command, std::string_view key) {
    std::vector<std::shared_ptr<MenuNode>> nodes;
    if (!list || list->is_null()) return nodes;
    if (!list->is_array()) {
        return make_error(invalid_args_text(
            key, command,
            "invalid type: " + describe_json_value(*list) + ", expected a sequence of [rid, kind] pairs"));
    }
    // Checked before the loop, so an oversized list is refused without any lookups.
    if (list->size() > kMaxItemsPerMenu) {
        return make_error(
            invalid_args_text(key, command, "a menu holds at most " + std::to_string(kMaxItemsPerMenu) + " items"));
    }
    for (const auto& pair : *list) {
        // One bad pair refuses the whole list, and the nodes gathered so far are released. Order
        // is kept and repeats are not filtered: the same pair twice gives the same node twice.
        auto node = menu_item_ref(resources, pair, command, key);
        if (!node) return std::move(node).error();
        nodes.push_back(std::move(node).value());
    }
    return nodes;
}

Result<std::string> menu_text(const json& value, std::string_view command, std::string_view key) {
    if (!value.is_string()) {
        return make_error(
            invalid_args_text(key, command, "invalid type: " + describe_json_value(value) + ", expected a string"));
    }
    const auto& text = value.get_ref<const std::string&>();
    std::size_t characters = 0;
    // Counts UTF-8 code points, not bytes, so the limit does not depend on the script. "é" is 0xC3
    // 0xA9: the first byte masks to 0xC0 and counts, the second masks to 0x80 and does not, giving
    // 1.
    for (char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;  // not a continuation byte
    if (characters > kMaxMenuTextLength) {
        return make_error(invalid_args_text(key, command,
                                            "a text of " + std::to_string(characters) +
                                                " characters, expected at most " + std::to_string(kMaxMenuTextLength)));
    }
    return text;
}

// The rid leads because it is the value lookup finds nodes by; node.id is a separate value that
// none of the readers above use.
json menu_node_triple(const MenuNode& node) { return json::array({node.rid, node.id, menu_kind_name(node.kind)}); }

}  // namespace zarn::app
