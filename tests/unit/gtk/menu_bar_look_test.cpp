// The GTK backend's look on a real display: which submenus of a menu bar
// GTK draws greyed, and what the backend tells the desktop at start-up (the
// application's name and the default window icon).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/app/app_config.h"
#include "shell/app/default_menu.h"
#include "shell/platform/gtk/gtk_backend.h"
#include "shell/platform/gtk/gtk_menu_bar.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

class GtkDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display"; }
};

// The menu bar's top items, in order.
std::vector<GtkWidget*> top_items(GtkWidget* bar) {
    std::vector<GtkWidget*> items;
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    for (GList* child = children; child; child = child->next) items.push_back(GTK_WIDGET(child->data));
    g_list_free(children);
    return items;
}

// A menu bar of `menu`, owned by the test: the new widget's floating
// reference becomes the handle's.
GObjectPtr<GtkWidget> menu_bar_of(const Menu& menu) {
    return GObjectPtr<GtkWidget>::adopt(
        GTK_WIDGET(g_object_ref_sink(build_menu_bar(menu, std::make_shared<MenuChoice>(), nullptr))));
}

// Whether GTK draws the only submenu of a bar made of `submenu` greyed.
bool drawn_greyed(const Submenu& submenu) {
    Menu menu;
    menu.submenus = {submenu};
    auto bar = menu_bar_of(menu);
    auto items = top_items(bar.get());
    EXPECT_EQ(items.size(), 1U);
    return items.empty() || !gtk_widget_get_sensitive(items.front());
}

CustomItem page_item() {
    CustomItem item;
    item.id = "docs";
    item.label = "Docs";
    return item;
}

MenuItem standard(StandardAction action, bool macos_only = false) {
    return MenuItem{"Item", std::nullopt, action, true, macos_only, {}};
}

TEST_F(GtkDisplay, SubmenuIsGreyedExactlyWhenItShowsNoItemHere) {
    struct Case {
        const char* what;
        Submenu submenu;
        bool greyed;
    };
    const std::vector<Case> cases = {
        {"no entries (the standard Help menu)", Submenu{"Help", "help", true, {}}, true},
        {"separators only", Submenu{"Help", "help", true, {Separator{}, Separator{}}}, true},
        {"macOS-only items only", Submenu{"App", "", true, {standard(StandardAction::Hide, true)}}, true},
        {"a page's item in Help", Submenu{"Help", "help", true, {page_item()}}, false},
        {"a standard item", Submenu{"Edit", "", true, {standard(StandardAction::Copy)}}, false},
        {"an empty nested submenu still counts as an item",
         Submenu{"More", "", true, {Submenu{"Nested", "", true, {}}}}, false},
        {"disabled, with items", Submenu{"Edit", "", false, {standard(StandardAction::Copy)}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(drawn_greyed(c.submenu), c.greyed) << c.what;
}

TEST_F(GtkDisplay, StandardMenuBarGreysOnlyHelp) {
    app::PackageInfo package;
    package.name = "Zarn";
    const Menu menu = app::default_menu(package, app::BundleConfig{});
    auto bar = menu_bar_of(menu);
    auto items = top_items(bar.get());
    ASSERT_EQ(items.size(), menu.submenus.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool is_help = menu.submenus[i].identifier == app::kHelpMenuId;
        EXPECT_EQ(gtk_widget_get_sensitive(items[i]), !is_help) << menu.submenus[i].title;
    }
}

TEST_F(GtkDisplay, StartUpNamesTheApplicationAndSetsTheDefaultIcon) {
    AppSettings settings;
    settings.identifier = "to.zarn.looktest";
    settings.product_name = "Zarn";
    settings.local_scheme = "zarn";
    // A 2 x 1 picture: one opaque red pixel, one transparent.
    settings.default_window_icon = RgbaImage{2, 1, {255, 0, 0, 255, 0, 0, 0, 0}};
    auto platform = make_gtk_platform();
    ASSERT_TRUE(platform->initialize(settings));

    EXPECT_STREQ(g_get_application_name(), "Zarn");
    // What assistive technologies announce as the application's name.
    EXPECT_STREQ(atk_object_get_name(atk_get_root()), "Zarn");
    GList* icons = gtk_window_get_default_icon_list();
    ASSERT_NE(icons, nullptr);
    auto* icon = static_cast<GdkPixbuf*>(icons->data);
    EXPECT_EQ(gdk_pixbuf_get_width(icon), 2);
    EXPECT_EQ(gdk_pixbuf_get_height(icon), 1);
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
    EXPECT_EQ(gdk_pixbuf_get_pixels(icon)[0], 255);
    g_list_free(icons);
}

}  // namespace
}  // namespace zarn::platform::gtk
