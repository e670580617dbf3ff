#pragma once
// The built-in "menu" service: menus and menu items that pages build, held
// in the resource table by id; context menus; and menus installed as the
// application's or one window's menu bar. A chosen item is announced as the
// event "zarn://menu-item" with its id, and a chosen check item flips.
// Main-thread only.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app/menu/menu_node.h"
#include "shell/app/service.h"

namespace zarn::app {

inline constexpr const char* kMenuItemEvent = "zarn://menu-item";

class MenuService : public Service {
public:
    std::string_view name() const override { return "menu"; }
    bool handle_command(App& app, std::string_view command, CommandCall& call) override;
    void on_event(App& app, const RunEvent& event) override;

private:
    using Answer = Result<nlohmann::json>;
    using Command = Answer (MenuService::*)(App&, std::string_view, CommandCall&);
    static const std::map<std::string_view, Command>& commands();

    // Building menus.
    Answer create(App& app, std::string_view command, CommandCall& call);
    Answer create_default(App& app, std::string_view command, CommandCall& call);
    Answer add_items(App& app, std::string_view command, CommandCall& call);
    Answer remove(App& app, std::string_view command, CommandCall& call);
    Answer remove_at(App& app, std::string_view command, CommandCall& call);
    Answer items(App& app, std::string_view command, CommandCall& call);
    Answer get(App& app, std::string_view command, CommandCall& call);
    // Item state.
    Answer text(App& app, std::string_view command, CommandCall& call);
    Answer set_text(App& app, std::string_view command, CommandCall& call);
    Answer is_enabled(App& app, std::string_view command, CommandCall& call);
    Answer set_enabled(App& app, std::string_view command, CommandCall& call);
    Answer is_checked(App& app, std::string_view command, CommandCall& call);
    Answer set_checked(App& app, std::string_view command, CommandCall& call);
    Answer set_accelerator(App& app, std::string_view command, CommandCall& call);
    Answer set_icon(App& app, std::string_view command, CommandCall& call);
    // Showing menus.
    Answer popup(App& app, std::string_view command, CommandCall& call);
    Answer set_as_app_menu(App& app, std::string_view command, CommandCall& call);
    Answer set_as_window_menu(App& app, std::string_view command, CommandCall& call);
    Answer macos_only(App& app, std::string_view command, CommandCall& call);

    // Puts `node` into the resource table under a new id.
    void add_resource(App& app, const std::shared_ptr<MenuNode>& node);
    // An item was chosen in `within`: flips the check items with that id
    // and announces it.
    void item_chosen(App& app, const std::vector<std::shared_ptr<MenuNode>>& within, const std::string& id);
    // Draws the installed menu bars again, once, after the current task:
    // items change from inside a menu's own activation, and a bar is not
    // rebuilt under the item that is being chosen.
    void schedule_redraw(App& app);
    void redraw(App& app);
    bool changes_items(std::string_view command) const;

    std::shared_ptr<MenuNode> app_menu_;
    std::map<std::string, std::shared_ptr<MenuNode>> window_menus_;  // by window label
    bool redraw_pending_ = false;
    // Posted tasks find the service gone through this.
    std::shared_ptr<MenuService*> self_ = std::make_shared<MenuService*>(this);
};

}  // namespace zarn::app
