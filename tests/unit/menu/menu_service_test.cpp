// The menu service as pages use it, on the fake backend: menus built, read
// and taken apart by resource id; item state; refusals of bad input; the
// chosen item of a context menu or menu bar arriving as an event; menus
// installed as menu bars.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app/resources/image_resource.h"
#include "tests/unit/menu/menu_harness.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using testing::MenuHarness;

// Builds the arguments of the "new" command, which takes the kind and its options side by side.
json item(const std::string& kind, json options) { return {{"kind", kind}, {"options", std::move(options)}}; }
// Turns the [rid, id] pair that "new" answers into the [rid, kind] pair that item lists take: [1,
// "open"] becomes [1, "MenuItem"].
json ref(const json& pair, const std::string& kind) { return json::array({pair[0], kind}); }

// Labels of a menu model's entries, "---" for a separator and "[title]" for
// a submenu.
std::vector<std::string> labels(const std::vector<platform::MenuEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        // An entry holds one alternative at a time and get_if gives null for the others, so each
        // entry adds exactly one label and the order is kept.
        if (const auto* custom = std::get_if<platform::CustomItem>(&entry)) out.push_back(custom->label);
        else if (const auto* standard = std::get_if<platform::MenuItem>(&entry)) out.push_back(standard->label);
        else if (const auto* submenu = std::get_if<platform::Submenu>(&entry))
            out.push_back("[" + submenu->title + "]");
        else out.push_back("---");
    }
    return out;
}

TEST(MenuService, BuildsReadsAndTakesApartMenusByResourceId) {
    MenuHarness h;
    h.run([&] {
        // Resource ids count up from 1 in the order of creation. The literal ids in the steps
        // below (1 open, 2 save, 3 recent) depend on this order, so a new item must not be created
        // between these lines.
        const json open = h.ok("new", item("MenuItem", {{"id", "open"}, {"text", "Open"}}));
        const json save = h.ok("new", item("MenuItem", {{"text", "Save"}}));
        const json recent = h.ok("new", item("Submenu", {{"id", "recent"}, {"text", "Recent"}}));
        const json file = h.ok("new", item("Menu", {{"items", {ref(open, "MenuItem")}}}));
        EXPECT_EQ(open, json::array({1, "open"}));
        EXPECT_EQ(save, json::array({2, "item-2"})) << "an id of its own when the page gives none";

        struct Step {
            const char* command;
            json args;
            json answer;
        };
        const json menu = {{"rid", file[0]}, {"kind", "Menu"}};
        // Merges into a copy, so the arguments of one step do not leak into the next.
        auto with = [&](json extra) {
            json args = menu;
            args.update(extra);
            return args;
        };
        // Each step builds on the one before, so the order matters. The menu starts as [1], grows
        // to [1, 3] and [2, 1, 3], drops to [2, 3] when item 1 is removed, gets it back at
        // position 1, and ends as [1, 3] after the first entry goes. Position 9 is past the end:
        // it answers null and changes nothing. Looking up "open" succeeds after its removal
        // because the search also enters submenus.
        const std::vector<Step> steps = {
            {"append", with({{"items", {ref(recent, "Submenu")}}}), nullptr},
            {"prepend", with({{"items", {ref(save, "MenuItem")}}}), nullptr},
            {"items", menu, json::parse(R"([[2,"item-2","MenuItem"],[1,"open","MenuItem"],[3,"recent","Submenu"]])")},
            {"append", {{"rid", recent[0]}, {"kind", "Submenu"}, {"items", {ref(open, "MenuItem")}}}, nullptr},
            {"get", with({{"id", "open"}}), json::parse(R"([1,"open","MenuItem"])")},
            {"get", with({{"id", "nothing"}}), nullptr},
            {"remove", with({{"item", ref(open, "MenuItem")}}), nullptr},
            {"get", with({{"id", "open"}}), json::parse(R"([1,"open","MenuItem"])")},  // still in "recent"
            {"insert", with({{"items", {ref(open, "MenuItem")}}, {"position", 1}}), nullptr},
            {"remove_at", with({{"position", 0}}), json::parse(R"([2,"item-2","MenuItem"])")},
            {"remove_at", with({{"position", 9}}), nullptr},
            {"items", menu, json::parse(R"([[1,"open","MenuItem"],[3,"recent","Submenu"]])")},
        };
        for (const auto& step : steps)
            EXPECT_EQ(h.ok(step.command, step.args), step.answer) << step.command << step.args;

        // A closed item stays in the menus that hold it, and its id names
        // nothing any more.
        ASSERT_TRUE(h.app().resources().close(1));
        // The menu still lists both entries: closing took item 1 out of the resource table, not
        // out of the menu.
        EXPECT_EQ(h.ok("items", menu).size(), 2U);
        EXPECT_EQ(h.refusal("text", {{"rid", 1}, {"kind", "MenuItem"}}), "resource id 1 not found");
        // The id cannot be used to add the item again either, although the menu still holds it.
        EXPECT_EQ(h.refusal("append", with({{"items", {ref(open, "MenuItem")}}})), "resource id 1 not found");
    });
}

TEST(MenuService, KeepsTextEnabledAndCheckedState) {
    MenuHarness h;
    h.run([&] {
        // The state starts as the opposite of what the setters below write, so each later read
        // shows a real change. This is resource 1, the number in the last refusal.
        const json check = h.ok("new", item("Check", {{"text", "Wrap"}, {"checked", true}, {"enabled", false}}));
        const json copy = h.ok("new", item("Predefined", {{"item", "Copy"}}));
        const json on_check = {{"rid", check[0]}, {"kind", "Check"}};
        const json on_copy = {{"rid", copy[0]}, {"kind", "Predefined"}};
        // Takes the arguments by value, so on_check stays as it is. Values in extra replace those
        // with the same key, which the last check uses to pass a wrong kind.
        auto merged = [](json args, json extra) {
            args.update(extra);
            return args;
        };

        EXPECT_EQ(h.ok("text", on_check), "Wrap");
        EXPECT_EQ(h.ok("is_checked", on_check), true);
        EXPECT_EQ(h.ok("is_enabled", on_check), false);
        // These answers are not compared; the reads that follow prove that the setters took
        // effect.
        h.ok("set_text", merged(on_check, {{"text", "Wrap lines"}}));
        h.ok("set_checked", merged(on_check, {{"checked", false}}));
        h.ok("set_enabled", merged(on_check, {{"enabled", true}}));
        EXPECT_EQ(h.ok("text", on_check), "Wrap lines");
        EXPECT_EQ(h.ok("is_checked", on_check), false);
        EXPECT_EQ(h.ok("is_enabled", on_check), true);

        // No text was given when this item was made, so the label must come from the standard item
        // itself.
        EXPECT_EQ(h.ok("text", on_copy), "&Copy") << "a standard item comes with its label";
        EXPECT_EQ(h.refusal("is_checked", on_copy), "a Predefined has no checked state");
        // The kind passed with an id is compared with the resource's own kind, so a page cannot
        // use a Check as a MenuItem even though both have text.
        EXPECT_EQ(h.refusal("is_checked", merged(on_check, {{"kind", "MenuItem"}})),
                  "resource id 1 is a Check, not a MenuItem");
    });
}

TEST(MenuService, IconItemsDrawTheImageTheyWereGiven) {
    MenuHarness h;
    h.run([&] {
        // Two opaque red pixels of four bytes each, matching the 2x1 image made from them.
        const std::vector<std::uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255};
        const ResourceId image = h.app().resources().add(std::make_shared<ImageResource>(2, 1, red));
        const json save = h.ok("new", item("Icon", {{"id", "save"}, {"text", "Save"}, {"icon", image}}));
        const json menu = h.ok("new", item("Menu", {{"items", {ref(save, "Icon")}}}));
        // The image's id is closed before the menu is first shown, so the picture drawn below
        // cannot come from a lookup at that time.
        ASSERT_TRUE(h.app().resources().close(image));  // the item keeps its picture

        h.ok("popup", {{"rid", menu[0]}, {"kind", "Menu"}});
        // This refers into the window's current popup. The next popup replaces that menu, so the
        // entry is fetched again afterwards and this reference is not used past that point.
        const auto& drawn = std::get<platform::CustomItem>(h.window().popup()->menu.entries.at(0));
        ASSERT_TRUE(drawn.icon);
        EXPECT_EQ(drawn.icon->width, 2U);
        EXPECT_EQ(drawn.icon->rgba, red);

        // A null icon takes the picture away, and the next popup shows the item without it.
        h.ok("set_icon", {{"rid", save[0]}, {"kind", "Icon"}, {"icon", nullptr}});
        h.ok("popup", {{"rid", menu[0]}, {"kind", "Menu"}});
        EXPECT_FALSE(std::get<platform::CustomItem>(h.window().popup()->menu.entries.at(0)).icon);
        // The image was closed earlier, so its old number no longer serves as an icon.
        EXPECT_EQ(h.refusal("set_icon", {{"rid", save[0]}, {"kind", "Icon"}, {"icon", image}}),
                  "resource id " + std::to_string(image) + " is not an image");
    });
}

TEST(MenuService, ReadsAcceleratorsAndRefusesOnesItCannot) {
    MenuHarness h;
    h.run([&] {
        const json open = h.ok("new", item("MenuItem", {{"text", "Open"}}));
        // The key may be a plus sign, by name or as the last character of "Ctrl++", but "Shift+"
        // ends without a key and is refused. Null is accepted while an empty string is not, and a
        // number is no accelerator at all.
        const std::vector<std::pair<json, bool>> cases = {
            {"CmdOrCtrl+Shift+K", true},
            {"Alt+F4", true},
            {"Ctrl+Enter", true},
            {"ctrl+plus", true},
            {"Ctrl++", true},
            {nullptr, true},
            {"Shift+", false},
            {"Hyper+K", false},
            {"Ctrl+NoSuchKey", false},
            {"", false},
            {"F25", false},
            {5, false},
        };
        for (const auto& [accelerator, accepted] : cases) {
            // Uses call and not ok or refusal, because the table holds both outcomes. All cases go
            // to the same item, one after another.
            auto answer =
                h.call("set_accelerator", {{"rid", open[0]}, {"kind", "MenuItem"}, {"accelerator", accelerator}});
            EXPECT_EQ(answer.ok, accepted) << accelerator << ": " << answer.value;
        }
        // An accelerator given at creation is checked as well, so a bad one cannot get in through
        // "new".
        EXPECT_NE(h.refusal("new", item("MenuItem", {{"accelerator", "Ctrl+Nope"}})).find("invalid accelerator"),
                  std::string::npos);
    });
}

TEST(MenuService, RefusesBadInputClearly) {
    MenuHarness h;
    h.run([&] {
        const json a = h.ok("new", item("Submenu", {{"text", "A"}}));
        // B already holds A, so adding B to A below would close a circle; adding A to itself is
        // the shortest form of the same mistake.
        const json b = h.ok("new", item("Submenu", {{"text", "B"}, {"items", {ref(a, "Submenu")}}}));
        const json menu = h.ok("new", item("Menu", json::object()));
        const json open = h.ok("new", item("MenuItem", {{"text", "Open"}}));
        // An id that is open but belongs to something other than a menu, to tell a wrong type
        // apart from an unknown id such as 999.
        const ResourceId image =
            h.app().resources().add(std::make_shared<ImageResource>(1, 1, std::vector<std::uint8_t>(4)));
        // One character over the limit of 1000; the list below is likewise one entry over its
        // limit. It repeats a single item, so the count alone is what gets refused.
        const std::string long_text(1001, 'x');
        std::vector<json> many(1001, ref(open, "MenuItem"));

        struct Case {
            const char* command;
            json args;
            const char* refusal;  // a part of the message
        };
        // Each row is meant to break one rule, so that the message shows which check refused it.
        // The insert row passes an empty list: position 5 is out of range in an empty submenu even
        // when there is nothing to insert.
        const std::vector<Case> cases = {
            {"append", {{"rid", a[0]}, {"kind", "Submenu"}, {"items", {ref(b, "Submenu")}}}, "would then hold itself"},
            {"append", {{"rid", a[0]}, {"kind", "Submenu"}, {"items", {ref(a, "Submenu")}}}, "would then hold itself"},
            {"append", {{"rid", a[0]}, {"kind", "Submenu"}, {"items", {ref(menu, "Menu")}}}, "use a Submenu"},
            {"append", {{"rid", open[0]}, {"kind", "MenuItem"}, {"items", json::array()}}, "holds no items"},
            {"append", {{"rid", a[0]}, {"kind", "Submenu"}, {"items", many}}, "at most 1000 items"},
            {"append",
             {{"rid", a[0]}, {"kind", "Submenu"}, {"items", "open"}},
             "expected a sequence of [rid, kind] pairs"},
            {"append", {{"rid", a[0]}, {"kind", "Submenu"}, {"items", {{open[0]}}}}, "expected a [rid, kind] pair"},
            {"append", {{"rid", a[0]}, {"kind", "Submenu"}}, "missing required key items"},
            {"insert", {{"rid", a[0]}, {"kind", "Submenu"}, {"items", json::array()}, {"position", 5}}, "out of range"},
            {"items", {{"rid", image}, {"kind", "Menu"}}, "is not a menu or menu item"},
            {"items", {{"rid", 999}, {"kind", "Menu"}}, "resource id 999 not found"},
            {"items", {{"rid", "1"}, {"kind", "Submenu"}}, "invalid args `rid` for command `items`"},
            {"items", {{"rid", a[0]}, {"kind", "Dropdown"}}, "unknown menu kind"},
            {"items", {{"rid", a[0]}}, "missing required key kind"},
            {"set_text", {{"rid", open[0]}, {"kind", "MenuItem"}, {"text", long_text}}, "at most 1000"},
            {"set_text", {{"rid", open[0]}, {"kind", "MenuItem"}, {"text", 7}}, "expected a string"},
            {"text", {{"rid", menu[0]}, {"kind", "Menu"}}, "a Menu has no text"},
            {"set_icon", {{"rid", open[0]}, {"kind", "MenuItem"}, {"icon", image}}, "a MenuItem has no icon"},
            {"new", {{"kind", "Predefined"}, {"options", {{"item", "Teleport"}}}}, "expected one of Separator, Copy"},
            {"new", {{"kind", 3}}, "invalid args `kind` for command `new`"},
            {"new", {{"kind", "MenuItem"}, {"options", "x"}}, "expected a map"},
            {"new", item("MenuItem", {{"text", long_text}}), "at most 1000"},
            {"popup", {{"rid", a[0]}, {"kind", "Submenu"}, {"window", "elsewhere"}}, "window elsewhere not found"},
            {"popup", {{"rid", a[0]}, {"kind", "Submenu"}, {"at", {{"x", "left"}}}}, "expected a position {x, y}"},
            {"set_as_app_menu", {{"rid", a[0]}}, "only a Menu can be a menu bar"},
        };
        for (const auto& c : cases) {
            const std::string message = h.refusal(c.command, c.args);
            // Looks for a part of the message, so the wording around it, such as ids, may differ.
            EXPECT_NE(message.find(c.refusal), std::string::npos) << c.command << " " << c.args << ": " << message;
        }
        // Submenu A was the target of most refused additions. It must still be empty, which shows
        // that a list is not added in part before the refusal.
        EXPECT_EQ(h.ok("items", {{"rid", a[0]}, {"kind", "Submenu"}}), json::array()) << "refusals change nothing";
    });
}

TEST(MenuService, CapsHowDeepMenusNest) {
    MenuHarness h;
    h.run([&] {
        json inner = h.ok("new", item("Submenu", {{"text", "0"}}));
        std::string last_refusal;
        // Each round wraps the last submenu in a new one and stops at the first refusal. The bound
        // of 20 ends the loop if no refusal comes; the message then stays empty and the check
        // below fails.
        for (int level = 1; level <= 20 && last_refusal.empty(); ++level) {
            auto outer =
                h.call("new", item("Submenu", {{"text", std::to_string(level)}, {"items", {ref(inner, "Submenu")}}}));
            // A success answers the new submenu's [rid, id] pair, which becomes the content of the
            // next round.
            if (outer.ok) inner = outer.value;
            else last_refusal = outer.value.get<std::string>();
        }
        EXPECT_EQ(last_refusal, "menus nest at most 16 levels deep");

        // Nesting that grows from the bottom up is refused when shown.
        const json top = h.ok("new", item("Submenu", {{"text", "top"}}));
        // The bar holds the top submenu before anything is nested in it, so the depth grows
        // underneath a menu that was already accepted.
        const json bar = h.ok("new", item("Menu", {{"items", {ref(top, "Submenu")}}}));
        json bottom = top;
        for (int level = 0; level < 20; ++level) {
            const json below = h.ok("new", item("Submenu", {{"text", "more"}}));
            // Each append puts an empty submenu into the current lowest one and must succeed.
            // After 20 rounds the chain is 21 submenus long, past the limit of 16, without any
            // single append having been refused.
            h.ok("append", {{"rid", bottom[0]}, {"kind", "Submenu"}, {"items", {ref(below, "Submenu")}}});
            bottom = below;
        }
        // Both ways of showing a menu must catch the depth, since the appends did not.
        EXPECT_NE(h.refusal("popup", {{"rid", bar[0]}, {"kind", "Menu"}}).find("nested deeper"), std::string::npos);
        EXPECT_NE(h.refusal("set_as_app_menu", {{"rid", bar[0]}}).find("nested deeper"), std::string::npos);
    });
}

TEST(MenuService, ChosenContextMenuItemArrivesAsAnEventAndFlipsACheckItem) {
    MenuHarness h;
    h.run([&] {
        // No checked option is given, so the item starts unchecked and a single choice turns it
        // on.
        const json wrap = h.ok("new", item("Check", {{"id", "wrap"}, {"text", "Wrap"}}));
        const json paste = h.ok("new", item("Predefined", {{"id", "paste-here"}, {"item", "Paste"}}));
        const json line = h.ok("new", item("Predefined", {{"item", "Separator"}}));
        const json menu = h.ok(
            "new", item("Menu", {{"items", {ref(wrap, "Check"), ref(line, "Predefined"), ref(paste, "Predefined")}}}));

        // The position is optional: here it is given, further down it is left out. The fractional
        // y must arrive unrounded.
        EXPECT_EQ(h.ok("popup", {{"rid", menu[0]}, {"kind", "Menu"}, {"at", {{"x", 12}, {"y", 30.5}}}}), nullptr);
        const auto& shown = h.window().popup();
        ASSERT_TRUE(shown);
        // The entries come in the order of the items list, and the separator stands between the
        // other two.
        EXPECT_EQ(labels(shown->menu.entries), (std::vector<std::string>{"Wrap", "---", "&Paste"}));
        ASSERT_TRUE(shown->at);
        EXPECT_EQ(shown->at->y, 30.5);

        // The fake window chooses by the page's own id, and the event must carry that same id
        // back.
        ASSERT_TRUE(h.window().choose_popup_item("wrap"));
        EXPECT_EQ(h.chosen_ids(), std::vector<std::string>{"wrap"});
        // The page sent no set_checked, so the change comes from choosing the item.
        EXPECT_EQ(h.ok("is_checked", {{"rid", wrap[0]}, {"kind", "Check"}}), true);

        // At the pointer this time; dismissing reports nothing.
        h.ok("popup", {{"rid", menu[0]}, {"kind", "Menu"}});
        EXPECT_FALSE(h.window().popup()->at);
        h.window().dismiss_popup();
        // The count is still 1 from the earlier choice, so dismissing added no event.
        EXPECT_EQ(h.chosen_ids().size(), 1U);

        // Hidden last, because from here on the window refuses popups.
        ASSERT_TRUE(h.window().hide());
        EXPECT_EQ(h.refusal("popup", {{"rid", menu[0]}, {"kind", "Menu"}}),
                  "the window main is hidden, so it shows no menu");
    });
}

TEST(MenuService, InstalledMenuBarFollowsItsItems) {
    MenuHarness h;
    h.run([&] {
        const json wrap = h.ok("new", item("Check", {{"id", "wrap"}, {"text", "Wrap"}}));
        const json view = h.ok("new", item("Submenu", {{"text", "View"}, {"items", {ref(wrap, "Check")}}}));
        const json bar = h.ok("new", item("Menu", {{"items", {ref(view, "Submenu")}}}));

        // The command answers the page's menu that was installed before, or null if there was
        // none.
        EXPECT_EQ(h.ok("set_as_app_menu", {{"rid", bar[0]}, {"kind", "Menu"}}), nullptr)
            << "the standard bar was no page menu";
        ASSERT_TRUE(h.platform().menu_bar());
        ASSERT_EQ(h.platform().menu_bar()->submenus.size(), 1U);
        EXPECT_EQ(h.platform().menu_bar()->submenus[0].title, "View");

        h.ok("set_text", {{"rid", wrap[0]}, {"kind", "Check"}, {"text", "Wrap lines"}});
        // Runs the work waiting in the fake loop before the bar is read, so that an update posted
        // by set_text has been carried out.
        h.platform().drain();
        EXPECT_EQ(labels(h.platform().menu_bar()->submenus[0].entries), std::vector<std::string>{"Wrap lines"});

        h.platform().choose_menu_item(std::string("wrap"));
        h.platform().drain();
        EXPECT_EQ(h.chosen_ids(), std::vector<std::string>{"wrap"});
        // Taken only after the drain, because the reference points into the bar as it is now. The
        // check mark must be in the installed bar and not just in the resource.
        const auto& drawn = std::get<platform::CustomItem>(h.platform().menu_bar()->submenus[0].entries[0]);
        EXPECT_EQ(drawn.checked, true);

        // A Menu without entries is accepted as a menu bar.
        const json other = h.ok("new", item("Menu", json::object()));
        // The answer is the same [rid, id] pair that "new" gave for the old bar, so the page can
        // go on using it.
        EXPECT_EQ(h.ok("set_as_app_menu", {{"rid", other[0]}}), bar) << "answers the bar it replaced";
        // The replaced bar is still an open resource and can be installed again, this time on a
        // single window.
        EXPECT_EQ(h.ok("set_as_window_menu", {{"rid", bar[0]}, {"window", "main"}}), nullptr);
        ASSERT_TRUE(h.window().own_menu_bar());
        EXPECT_EQ(h.window().own_menu_bar()->submenus[0].title, "View");

        // An item directly in a Menu is fine for a context menu, so "new" accepts it; only
        // installing it as a bar is refused. The entry number counts from 0.
        const json loose = h.ok("new", item("Menu", {{"items", {ref(wrap, "Check")}}}));
        EXPECT_EQ(h.refusal("set_as_app_menu", {{"rid", loose[0]}}),
                  "a menu bar holds submenus only, and entry 0 is a Check");
    });
}

TEST(MenuService, StandardMenuComesAsResources) {
    MenuHarness h;
    h.run([&] {
        const json standard = h.ok("create_default", json::object());
        // Each entry of the answer is a [rid, id, kind] triple, so submenus[2][0] below is the
        // resource id of the third submenu.
        const json submenus = h.ok("items", {{"rid", standard[0]}, {"kind", "Menu"}});
        ASSERT_EQ(submenus.size(), 6U);
        EXPECT_EQ(h.ok("text", {{"rid", submenus[2][0]}, {"kind", "Submenu"}}), "Edit");
        // The search starts at the bar and finds "copy" inside one of its submenus; element 2 of
        // the answer is the kind.
        EXPECT_EQ(h.ok("get", {{"rid", standard[0]}, {"kind", "Menu"}, {"id", "copy"}})[2], "Predefined");
        // This app is new and no page menu was installed before, so nothing is answered as
        // replaced.
        EXPECT_EQ(h.ok("set_as_app_menu", {{"rid", standard[0]}}), nullptr);
        EXPECT_EQ(h.platform().menu_bar()->submenus.size(), 6U);
    });
}

TEST(MenuService, MacosOnlyRolesAnswerNull) {
    MenuHarness h;
    h.run([&] {
        const json menu = h.ok("new", item("Submenu", {{"text", "Window"}}));
        // Using ok makes a refusal fail the test: a page may call these commands without checking
        // the platform first.
        for (const char* command : {"set_as_help_menu_for_nsapp", "set_as_windows_menu_for_nsapp"})
            EXPECT_EQ(h.ok(command, {{"rid", menu[0]}, {"kind", "Submenu"}}), nullptr) << command;
    });
}

}  // namespace
}  // namespace zarn::app
