// The standard menu bar as a model: submenus, items, key equivalents.

#include <gtest/gtest.h>

#include "shell/app/default_menu.h"

namespace zarn::app {
namespace {

using platform::MenuItem;
using platform::StandardAction;

// Any entry that is not a MenuItem is written as "---", so separators keep their place and
// positions in the result match those in the submenu.
std::vector<std::string> labels(const platform::Submenu& submenu) {
    std::vector<std::string> out;
    for (const auto& entry : submenu.entries) {
        if (const auto* item = std::get_if<MenuItem>(&entry)) out.push_back(item->label);
        else out.push_back("---");
    }
    return out;
}

TEST(DefaultMenu, HasSixSubmenusWithTheStandardItems) {
    PackageInfo package{"Zarn", SemVer{1, 0, 0, "beta.0", ""}, "you", "", "zarn-desktop"};
    auto menu = default_menu(package, BundleConfig{});
    // An ASSERT, because the checks below index submenus up to 5.
    ASSERT_EQ(menu.submenus.size(), 6u);
    EXPECT_EQ(menu.submenus[0].title, "Zarn");
    EXPECT_EQ(labels(menu.submenus[0]), (std::vector<std::string>{"About Zarn", "---", "Services", "---", "Hide Zarn",
                                                                  "Hide Others", "---", "Quit Zarn"}));
    // The & stays in the label as part of the model, so the expected texts must contain it.
    EXPECT_EQ(labels(menu.submenus[1]), (std::vector<std::string>{"C&lose Window"}));
    EXPECT_EQ(labels(menu.submenus[2]),
              (std::vector<std::string>{"Undo", "Redo", "---", "Cu&t", "&Copy", "&Paste", "Select &All"}));
    EXPECT_EQ(labels(menu.submenus[3]), (std::vector<std::string>{"Toggle Full Screen"}));
    // The window and help submenus are checked by identifier, not by title.
    EXPECT_EQ(menu.submenus[4].identifier, kWindowMenuId);
    EXPECT_EQ(labels(menu.submenus[4]), (std::vector<std::string>{"&Minimize", "Zoom", "---", "C&lose Window"}));
    EXPECT_EQ(menu.submenus[5].identifier, kHelpMenuId);
    EXPECT_TRUE(menu.submenus[5].entries.empty());

    const auto& full_screen = std::get<MenuItem>(menu.submenus[3].entries[0]);
    // The accelerator is optional and read on the next lines, so its absence has to stop the test
    // here.
    ASSERT_TRUE(full_screen.accelerator);
    EXPECT_TRUE(full_screen.accelerator->primary && full_screen.accelerator->control);
    EXPECT_EQ(full_screen.accelerator->key, "f");
    EXPECT_FALSE(std::get<MenuItem>(menu.submenus[4].entries[1]).accelerator);  // Zoom
    // Positions count the separators too: About is 0, Services 2, Hide 4, Hide Others 5 and Quit
    // 7.
    EXPECT_EQ(std::get<MenuItem>(menu.submenus[0].entries[7]).action, StandardAction::Quit);

    EXPECT_EQ(menu.about.name, "Zarn");
    EXPECT_EQ(menu.about.version, "1.0.0-beta.0");
    EXPECT_FALSE(menu.about.copyright);
    EXPECT_TRUE(menu.about.authors.empty());
}

// Without a name the label must also lose the space before it: "About", not "About " with a
// trailing blank.
TEST(DefaultMenu, EmptyNameLeavesTheBareWord) {
    PackageInfo package{"", SemVer{}, "", "", ""};
    auto menu = default_menu(package, BundleConfig{});
    EXPECT_EQ(labels(menu.submenus[0])[0], "About");
    EXPECT_EQ(labels(menu.submenus[0])[7], "Quit");
}

}  // namespace
}  // namespace zarn::app
