/*
 * Lets page script build, edit and show menus. A menu is a tree of shared MenuNode objects
 * registered in the resource table, and handle_command finds the member function for a command,
 * runs it and turns its Answer into the reply. Edits change only the nodes; schedule_redraw then
 * posts one redraw, which rebuilds the native bars from app_menu_ and window_menus_. Choices
 * arrive through on_event for bars and through the popup callback for context menus, and both
 * paths end in item_chosen, which flips check items and emits the menu event.
 */
#include "shell/app/builtin/menu_service.h"

#include <cmath>

#include "shell/app/app.h"
#include "shell/app/command_args.h"
#include "shell/app/default_menu.h"
#include "shell/app/menu/accelerator_text.h"
#include "shell/app/menu/menu_args.h"
#include "shell/app/menu/menu_conversion.h"
#include "shell/app/menu/menu_insertion.h"
#include "shell/app/menu/menu_options.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using NodePtr = std::shared_ptr<MenuNode>;

// Looks up the node named by the call and accepts it only if its kind is listed. The last
// parameter completes the error text, as in "has no items" or "has no checked state".
Result<NodePtr> node_of_kinds(App& app, const CommandCall& call, std::string_view command,
                              std::initializer_list<MenuKind> kinds, std::string_view what) {
    auto node = menu_node_arg(app.resources(), call, command);
    if (!node) return node;
    for (MenuKind kind : kinds)
        if ((*node)->kind == kind) return node;
    return make_error("a " + std::string(menu_kind_name((*node)->kind)) + " has no " + std::string(what));
}

// Without a label the calling window is meant, which may be null and is then an error. A label
// that is given must name an existing window; there is no falling back to the caller's.
Result<std::shared_ptr<Window>> target_window(App& app, const CommandCall& call, std::string_view command) {
    auto label = optional_string_arg(call, command, "window");
    if (!label) return std::move(label).error();
    if (!*label) {
        if (!call.window) return make_error("the call comes from no window");
        return call.window;
    }
    auto window = app.get_window(**label);
    if (!window) return make_error("window " + **label + " not found");
    return window;
}

// There are three outcomes: an empty optional when "at" is absent or null, a position when both
// coordinates are usable, and an error otherwise.
Result<std::optional<platform::PopupPosition>> popup_position(const CommandCall& call, std::string_view command) {
    auto at = find_arg(call, command, "at");
    if (!at) return std::move(at).error();
    if (!*at || (*at)->is_null()) return std::optional<platform::PopupPosition>();
    const json& value = **at;
    // Returns a pointer into the call's own JSON, or null if the key is missing, not a number or
    // not finite. With {x: 10, y: "5"} the y pointer is null, so the whole position is refused
    // rather than half used.
    auto coordinate = [&](const char* key) -> const json* {
        auto found = value.is_object() ? value.find(key) : value.end();
        if (!value.is_object() || found == value.end() || !found->is_number()) return nullptr;
        return std::isfinite(found->get<double>()) ? &*found : nullptr;
    };
    const json* x = coordinate("x");
    const json* y = coordinate("y");
    if (!x || !y) {
        return make_error(invalid_args_text(
            "at", command,
            "invalid value: " + describe_json_value(value) + ", expected a position {x, y} in logical pixels"));
    }
    return std::optional<platform::PopupPosition>(platform::PopupPosition{x->get<double>(), y->get<double>()});
}

// Builds the whole default menu just to take its about data, so that bars made by pages carry the
// same details as the standard one.
platform::AboutMetadata about(const App& app) {
    return default_menu(app.description().package, app.description().config.bundle).about;
}

// The form in which pages receive a node: [rid, id]. A null pointer becomes JSON null, which is
// how the set_as_ commands say that no menu was installed before.
json node_pair(const NodePtr& node) { return node ? json::array({node->rid, node->id}) : json(nullptr); }

}  // namespace

const std::map<std::string_view, MenuService::Command>& MenuService::commands() {
    // Built once, on the first call. The string_view keys are valid for good because they point at
    // string literals. Several names may share a function, which then tells them apart by its
    // command parameter, as add_items does.
    static const std::map<std::string_view, Command> table = {
        {"new", &MenuService::create},
        {"create_default", &MenuService::create_default},
        {"append", &MenuService::add_items},
        {"prepend", &MenuService::add_items},
        {"insert", &MenuService::add_items},
        {"remove", &MenuService::remove},
        {"remove_at", &MenuService::remove_at},
        {"items", &MenuService::items},
        {"get", &MenuService::get},
        {"text", &MenuService::text},
        {"set_text", &MenuService::set_text},
        {"is_enabled", &MenuService::is_enabled},
        {"set_enabled", &MenuService::set_enabled},
        {"is_checked", &MenuService::is_checked},
        {"set_checked", &MenuService::set_checked},
        {"set_accelerator", &MenuService::set_accelerator},
        {"set_icon", &MenuService::set_icon},
        {"popup", &MenuService::popup},
        {"set_as_app_menu", &MenuService::set_as_app_menu},
        {"set_as_window_menu", &MenuService::set_as_window_menu},
        {"set_as_help_menu_for_nsapp", &MenuService::macos_only},
        {"set_as_windows_menu_for_nsapp", &MenuService::macos_only},
    };
    return table;
}

bool MenuService::handle_command(App& app, std::string_view command, CommandCall& call) {
    app.affinity().check("MenuService::handle_command");
    auto found = commands().find(command);
    // Returning false leaves the reply unsettled, which marks the command as not one of this
    // service's.
    if (found == commands().end()) return false;
    Answer answer = (this->*found->second)(app, command, call);
    if (!answer) {
        call.reply.reject(answer.error().message);
        return true;
    }
    // Failed commands have returned by now, so only a successful edit asks for a redraw. The edit
    // itself does not wait for the native bar.
    if (changes_items(command)) schedule_redraw(app);
    call.reply.resolve(*answer);
    return true;
}

// Decides by name, so a new command beginning with set_ counts as an edit without being listed.
// The set_as_ test must come first: set_as_app_menu also begins with set_ and would otherwise
// trigger a second build of the bar it just installed.
bool MenuService::changes_items(std::string_view command) const {
    if (command.starts_with("set_as_")) return false;  // installs menus; changes no item
    return command.starts_with("set_") || command == "append" || command == "prepend" || command == "insert" ||
           command == "remove" || command == "remove_at";
}

// The resource id has to exist before the text id can be made from it. A node added as resource 7
// becomes "menu-7" if it holds items and "item-7" if not.
void MenuService::add_resource(App& app, const NodePtr& node) {
    node->rid = app.resources().add(node);
    node->id = (node->holds_items() ? "menu-" : "item-") + std::to_string(node->rid);
}

// ---- Building menus ------------------------------------------------------

MenuService::Answer MenuService::create(App& app, std::string_view command, CommandCall& call) {
    auto kind_text = required_string_arg(call, command, "kind", "a menu kind");
    if (!kind_text) return std::move(kind_text).error();
    auto kind = parse_menu_kind(*kind_text);
    if (!kind) {
        // The page's text is cut to 100 characters, so an overlong kind cannot blow up the
        // message.
        return make_error(invalid_args_text("kind", command,
                                            "unknown menu kind \"" + kind_text->substr(0, 100) +
                                                "\", expected one of Menu, Submenu, MenuItem, Check, "
                                                "Icon, Predefined"));
    }
    auto options_arg = find_arg(call, command, "options");
    if (!options_arg) return std::move(options_arg).error();
    static const json no_options = json::object();
    // Absent and null options both read as an empty object; any other non-object is rejected
    // below.
    const json& options = *options_arg && !(*options_arg)->is_null() ? **options_arg : no_options;
    if (!options.is_object()) {
        return make_error(invalid_args_text("options", command,
                                            "invalid type: " + describe_json_value(options) + ", expected a map"));
    }
    auto made = menu_node_from_options(app.resources(), *kind, options, command);
    if (!made) return std::move(made).error();
    NodePtr node = made->node;
    // add_resource writes a generated id, so an id chosen by the page must be put in place
    // afterwards or it would be overwritten.
    add_resource(app, node);
    if (made->own_id) node->id = *made->own_id;
    return node_pair(node);
}

MenuService::Answer MenuService::create_default(App& app, std::string_view, CommandCall&) {
    const platform::Menu standard = default_menu(app.description().package, app.description().config.bundle);
    // The model is converted to nodes, and the callback registers the nodes it is handed, giving
    // them resource ids like those made by create. Only the root's pair is returned; the page can
    // reach the children through "items".
    auto root = menu_nodes_from_model(standard, [&](const NodePtr& node) { add_resource(app, node); });
    return node_pair(root);
}

MenuService::Answer MenuService::add_items(App& app, std::string_view command, CommandCall& call) {
    auto menu = menu_node_arg(app.resources(), call, command);
    if (!menu) return std::move(menu).error();
    auto list = required_arg(call, command, "items");
    if (!list) return std::move(list).error();
    auto items = menu_item_refs(app.resources(), *list, command, "items");
    if (!items) return std::move(items).error();
    // Append starts at the end and prepend at 0, while insert replaces this value with the page's
    // own number.
    std::size_t position = command == "prepend" ? 0 : (*menu)->children.size();
    if (command == "insert") {
        auto at = required_u32_arg(call, command, "position");
        if (!at) return std::move(at).error();
        position = *at;
    }
    // Must stay ahead of the insertion: nothing has been changed so far, so a refusal leaves the
    // menu as it was, and begin() + position is only defined up to the number of children.
    if (auto ok = check_insertion(**menu, *items, position); !ok) return ok.error();
    auto& children = (*menu)->children;
    // The range goes in as a block and keeps its order: prepending [A, B] to [C] gives [A, B, C].
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(position), items->begin(), items->end());
    return json(nullptr);
}

MenuService::Answer MenuService::remove(App& app, std::string_view command, CommandCall& call) {
    auto menu = node_of_kinds(app, call, command, {MenuKind::Menu, MenuKind::Submenu}, "items");
    if (!menu) return std::move(menu).error();
    auto ref = required_arg(call, command, "item");
    if (!ref) return std::move(ref).error();
    auto item = menu_item_ref(app.resources(), **ref, command, "item");
    if (!item) return std::move(item).error();
    auto& children = (*menu)->children;
    // Compares shared pointers, so it matches the very same node and not one with an equal id or
    // text. Only direct children are searched, and only the first match is erased.
    auto found = std::find(children.begin(), children.end(), *item);
    if (found == children.end()) {
        return make_error("resource id " + std::to_string((*item)->rid) + " is not in resource id " +
                          std::to_string((*menu)->rid));
    }
    // Takes the node out of this menu's list only. Its entry in the resource table stays, so the
    // page can still use it or add it elsewhere.
    children.erase(found);
    return json(nullptr);
}

MenuService::Answer MenuService::remove_at(App& app, std::string_view command, CommandCall& call) {
    auto menu = node_of_kinds(app, call, command, {MenuKind::Menu, MenuKind::Submenu}, "items");
    if (!menu) return std::move(menu).error();
    auto position = required_u32_arg(call, command, "position");
    if (!position) return std::move(position).error();
    auto& children = (*menu)->children;
    // A position past the end is not an error here: with three children, position 3 answers null
    // and removes nothing.
    if (*position >= children.size()) return json(nullptr);
    // This copy keeps the node alive through the erase, so that it can still be described in the
    // answer.
    NodePtr removed = children[*position];
    children.erase(children.begin() + *position);
    return menu_node_triple(*removed);
}

MenuService::Answer MenuService::items(App& app, std::string_view command, CommandCall& call) {
    auto menu = node_of_kinds(app, call, command, {MenuKind::Menu, MenuKind::Submenu}, "items");
    if (!menu) return std::move(menu).error();
    json list = json::array();
    // Lists direct children in display order; a submenu appears as one entry, and its own items
    // need a further call with its rid.
    for (const auto& child : (*menu)->children) list.push_back(menu_node_triple(*child));
    return list;
}

MenuService::Answer MenuService::get(App& app, std::string_view command, CommandCall& call) {
    auto menu = node_of_kinds(app, call, command, {MenuKind::Menu, MenuKind::Submenu}, "items");
    if (!menu) return std::move(menu).error();
    auto id = required_string_arg(call, command, "id");
    if (!id) return std::move(id).error();
    auto found = find_menu_item(**menu, *id);
    // An id that is not found is answered with null instead of an error, so a page can use this to
    // test for an item.
    return found ? menu_node_triple(*found) : json(nullptr);
}

// ---- Item state ----------------------------------------------------------

namespace {
// Every kind that parse errors list except Menu, the root, which shows no label itself. The
// enabled state commands use the same list.
constexpr std::initializer_list<MenuKind> kWithText = {MenuKind::Submenu, MenuKind::MenuItem, MenuKind::Check,
                                                       MenuKind::Icon, MenuKind::Predefined};
// Narrower than kWithText: submenus and predefined items are refused by set_accelerator.
constexpr std::initializer_list<MenuKind> kWithShortcut = {MenuKind::MenuItem, MenuKind::Check, MenuKind::Icon};
}  // namespace

MenuService::Answer MenuService::text(App& app, std::string_view command, CommandCall& call) {
    auto node = node_of_kinds(app, call, command, kWithText, "text");
    if (!node) return std::move(node).error();
    return json((*node)->text);
}

MenuService::Answer MenuService::set_text(App& app, std::string_view command, CommandCall& call) {
    auto node = node_of_kinds(app, call, command, kWithText, "text");
    if (!node) return std::move(node).error();
    auto value = required_arg(call, command, "text");
    if (!value) return std::move(value).error();
    // Checked before the node is touched, so a refused text leaves the old one in place.
    auto text = menu_text(**value, command, "text");
    if (!text) return std::move(text).error();
    (*node)->text = std::move(text).value();
    return json(nullptr);
}

MenuService::Answer MenuService::is_enabled(App& app, std::string_view command, CommandCall& call) {
    auto node = node_of_kinds(app, call, command, kWithText, "enabled state");
    if (!node) return std::move(node).error();
    return json((*node)->enabled);
}

MenuService::Answer MenuService::set_enabled(App& app, std::string_view command, CommandCall& call) {
    auto node = node_of_kinds(app, call, command, kWithText, "enabled state");
    if (!node) return std::move(node).error();
    auto enabled = required_bool_arg(call, command, "enabled");
    if (!enabled) return std::move(enabled).error();
    (*node)->enabled = *enabled;
    return json(nullptr);
}

MenuService::Answer MenuService::is_checked(App& app, std::string_view command, CommandCall& call) {
    auto node = node_of_kinds(app, call, command, {MenuKind::Check}, "checked state");
    if (!node) return std::move(node).error();
    return json((*node)->checked);
}

// Sets the mark to the given value, unlike a user's choice, which flips it in item_chosen. No menu
// event is emitted for a change made here.
MenuService::Answer MenuService::set_checked(App& app, std::string_view command, CommandCall& call) {
    auto node = node_of_kinds(app, call, command, {MenuKind::Check}, "checked state");
    if (!node) return std::move(node).error();
    auto checked = required_bool_arg(call, command, "checked");
    if (!checked) return std::move(checked).error();
    (*node)->checked = *checked;
    return json(nullptr);
}

MenuService::Answer MenuService::set_accelerator(App& app, std::string_view command, CommandCall& call) {
    auto node = node_of_kinds(app, call, command, kWithShortcut, "accelerator of its own");
    if (!node) return std::move(node).error();
    auto text = optional_string_arg(call, command, "accelerator");
    if (!text) return std::move(text).error();
    // Leaving the accelerator out is how a page removes it.
    if (!*text) {
        (*node)->accelerator.reset();
        return json(nullptr);
    }
    // Parsed in full before it is stored, so text that does not parse keeps the previous shortcut.
    auto accelerator = parse_accelerator(**text);
    if (!accelerator) return std::move(accelerator).error();
    (*node)->accelerator = std::move(accelerator).value();
    return json(nullptr);
}

MenuService::Answer MenuService::set_icon(App& app, std::string_view command, CommandCall& call) {
    auto node = node_of_kinds(app, call, command, {MenuKind::Icon}, "icon");
    if (!node) return std::move(node).error();
    auto image_id = optional_u32_arg(call, command, "icon");
    if (!image_id) return std::move(image_id).error();
    // As with the accelerator, no value means that the icon is taken away.
    if (!*image_id) {
        (*node)->icon.reset();
        return json(nullptr);
    }
    // The number is a resource id, such as the image service hands out. If the lookup fails, the
    // node keeps its former icon.
    auto image = app.resources().get<ImageResource>(**image_id);
    if (!image) return make_error("resource id " + std::to_string(**image_id) + " is not an image");
    (*node)->icon = std::move(image);
    return json(nullptr);
}

// ---- Showing menus -------------------------------------------------------

MenuService::Answer MenuService::popup(App& app, std::string_view command, CommandCall& call) {
    auto menu = node_of_kinds(app, call, command, {MenuKind::Menu, MenuKind::Submenu}, "items");
    if (!menu) return std::move(menu).error();
    auto window = target_window(app, call, command);
    if (!window) return std::move(window).error();
    auto at = popup_position(call, command);
    if (!at) return std::move(at).error();
    // Visibility is asked for after the arguments have been read and before the model is built. A
    // failed query is reported as its own error and not taken to mean hidden.
    auto visible = (*window)->native().is_visible();
    if (!visible) return std::move(visible).error();
    if (!*visible) return make_error("the window " + (*window)->label() + " is hidden, so it shows no menu");
    auto model = context_menu_model(**menu);
    if (!model) return std::move(model).error();
    // The choice may come after this service is gone. The callback therefore holds only a weak
    // reference, and does nothing if it can no longer be locked.
    std::weak_ptr<MenuService*> self = self_;
    // Holding the node keeps the menu's tree alive for the callback even if the page releases its
    // resource meanwhile. It also limits the search in item_chosen to this menu, leaving equal ids
    // in the bars alone.
    NodePtr shown = *menu;
    auto shown_on = (*window)->native().popup_menu(*model, *at, [self, &app, shown](const std::string& id) {
        if (auto service = self.lock()) (*service)->item_chosen(app, {shown}, id);
    });
    if (!shown_on) return std::move(shown_on).error();
    return json(nullptr);
}

MenuService::Answer MenuService::set_as_app_menu(App& app, std::string_view command, CommandCall& call) {
    auto menu = menu_node_arg_any_kind(app.resources(), call, command);
    if (!menu) return std::move(menu).error();
    // The lookup above accepts any kind, so that a submenu or item gets this message instead of a
    // general one.
    if ((*menu)->kind != MenuKind::Menu) return make_error("only a Menu can be a menu bar");
    auto bar = menu_bar_model(**menu, about(app));
    if (!bar) return std::move(bar).error();
    // The platform goes first. If it refuses the bar, app_menu_ still names the menu that was
    // installed before, and later redraws go on using that one.
    if (auto ok = app.platform().set_menu_bar(*bar); !ok) return ok.error();
    NodePtr previous = std::exchange(app_menu_, *menu);
    return node_pair(previous);
}

MenuService::Answer MenuService::set_as_window_menu(App& app, std::string_view command, CommandCall& call) {
    auto menu = menu_node_arg_any_kind(app.resources(), call, command);
    if (!menu) return std::move(menu).error();
    if ((*menu)->kind != MenuKind::Menu) return make_error("only a Menu can be a menu bar");
    auto window = target_window(app, call, command);
    if (!window) return std::move(window).error();
    auto bar = menu_bar_model(**menu, about(app));
    if (!bar) return std::move(bar).error();
    if (auto ok = (*window)->native().set_menu_bar(std::move(bar).value()); !ok) return ok.error();
    // On a window's first menu the index operator creates a null entry, which the exchange fills
    // and returns, so the answer is null. It runs only after the native call succeeded, so a
    // failure adds no entry.
    NodePtr previous = std::exchange(window_menus_[(*window)->label()], *menu);
    return node_pair(previous);
}

// These place a menu in roles that only macOS has; elsewhere they succeed
// and change nothing.
MenuService::Answer MenuService::macos_only(App&, std::string_view, CommandCall&) { return json(nullptr); }

// ---- Choices and redrawing -----------------------------------------------

void MenuService::on_event(App& app, const RunEvent& event) {
    app.affinity().check("MenuService::on_event");
    // Other run events are ignored. A MenuEvent comes with just the item's id and does not say
    // which bar it was chosen from.
    const auto* chosen = std::get_if<MenuEvent>(&event);
    if (!chosen) return;
    // For that reason the application's bar and all the window bars are gathered and searched.
    std::vector<NodePtr> bars;
    if (app_menu_) bars.push_back(app_menu_);
    for (const auto& [label, menu] : window_menus_) bars.push_back(menu);
    item_chosen(app, bars, chosen->id);
}

// Flips the check items that carry the id within the given menus, then reports the choice. A plain
// item flips nothing and needs no redraw, but its event is emitted all the same.
void MenuService::item_chosen(App& app, const std::vector<NodePtr>& within, const std::string& id) {
    bool flipped = false;
    for (const auto& root : within) {
        for (const auto& item : find_check_items(*root, id)) {
            item->checked = !item->checked;
            flipped = true;
        }
    }
    if (flipped) schedule_redraw(app);
    // Emitted after the flip, so a listener that asks is_checked in response reads the new state.
    app.events().emit(kMenuItemEvent, json{{"id", id}});
}

void MenuService::schedule_redraw(App& app) {
    // One pending redraw covers any number of edits: three set_text calls made before the posted
    // task runs lead to a single rebuild. With no bar installed there is nothing to rebuild, so
    // edits to menus used only as popups post nothing.
    if (redraw_pending_ || (!app_menu_ && window_menus_.empty())) return;
    redraw_pending_ = true;
    // The posted task can outlive the service, so it is guarded by a weak reference just as the
    // popup callback is.
    std::weak_ptr<MenuService*> self = self_;
    app.platform().post([self, &app] {
        if (auto service = self.lock()) (*service)->redraw(app);
    });
}

void MenuService::redraw(App& app) {
    // Cleared before the work starts, so that an edit made from here on can post a new redraw.
    redraw_pending_ = false;
    // A bar that no longer fits the limits keeps what it showed last.
    if (app_menu_) {
        if (auto bar = menu_bar_model(*app_menu_, about(app))) (void)app.platform().set_menu_bar(*bar);
    }
    // The loop has no step of its own because erase already returns the next entry; advancing
    // after it as well would skip a window.
    for (auto entry = window_menus_.begin(); entry != window_menus_.end();) {
        // Menus are kept by window label, and this is where the entries of windows that no longer
        // exist are discarded.
        auto window = app.get_window(entry->first);
        if (!window) {
            entry = window_menus_.erase(entry);
            continue;
        }
        if (auto bar = menu_bar_model(*entry->second, about(app))) (void)window->native().set_menu_bar(*bar);
        ++entry;
    }
}

}  // namespace zarn::app
