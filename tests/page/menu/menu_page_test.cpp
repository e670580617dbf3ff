// The menu service in the real engine and GTK. The page pops a context menu
// up at a known point; the test waits until GTK has it on screen and
// chooses its first item with the keyboard through xdotool; the choice must
// arrive as the "zarn://menu-item" event and flip the check item. Then the
// page installs a menu bar on its window and renames an item, which the
// drawn bar must follow.
//
//   zarn_menu_page_test --cert <PEM file> [GoogleTest flags]
//
// The server must already listen on ZARN_PAGETEST_APP_ORIGIN;
// run_bridge_page_test.sh starts it.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/app/app.h"
#include "tests/page/bridge/page_session.h"
#include "tests/page/bridge/registered_tests.h"
#include "tests/page/menu/screen_menus.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

// What the test side saw: whether the context menu came on screen, and the
// ids that menu events carried.
struct Seen {
    std::optional<bool> menu_shown;
    std::string typing_error;
    std::vector<std::string> chosen;
};

// Listens to the menu events natively, as any service could.
class MenuEventRecorder : public app::Service {
public:
    explicit MenuEventRecorder(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {}
    std::string_view name() const override { return "menu-event-recorder"; }
    Result<void> setup(app::App& app, const std::string&) override {
        (void)app.events().listen("zarn://menu-item", app::EventTarget::any(),
                                  [seen = seen_](std::string_view, const json& payload) {
                                      seen->chosen.push_back(payload.value("id", std::string("<no id>")));
                                  });
        return success();
    }

private:
    std::shared_ptr<Seen> seen_;
};

bool test_commands(const std::shared_ptr<Seen>& seen, app::CommandCall& call) {
    if (call.name == "__menu_choose") {
        const json* args = call.json_args();
        std::vector<std::string> keys;
        if (args && args->contains("keys")) keys = args->at("keys").get<std::vector<std::string>>();
        when_context_menu_shows(10000, [seen, keys](bool shown) {
            seen->menu_shown = shown;
            if (shown) type_keys_async(keys, seen->typing_error);
        });
        call.reply.resolve(nullptr);
        return true;
    }
    if (call.name == "__menu_chosen") {
        call.reply.resolve({{"menuShown", seen->menu_shown ? json(*seen->menu_shown) : json(nullptr)},
                            {"typingError", seen->typing_error},
                            {"chosen", seen->chosen}});
        return true;
    }
    if (call.name == "__menu_bar_labels") {
        call.reply.resolve(menu_bar_labels());
        return true;
    }
    return false;
}

json answered(const json& value) { return {{"ok", true}, {"value", value}}; }

}  // namespace
}  // namespace zarn::pagetest

int main(int argc, char** argv) {
    using namespace zarn::pagetest;
    ::testing::InitGoogleTest(&argc, argv);
    auto options = read_page_test_options(argc, argv);
    if (!options) {
        std::cerr << options.error().message << "\n"
                  << "usage: zarn_menu_page_test --cert <PEM file> [--limit <seconds>] [GoogleTest flags]\n";
        return 2;
    }

    auto seen = std::make_shared<Seen>();
    PageSessionSettings settings{std::string(ZARN_PAGETEST_APP_ORIGIN) + "/menu.html", options->certificate_pem,
                                 options->limit_seconds.value_or(120)};
    settings.make_services = [seen] {
        std::vector<std::unique_ptr<zarn::app::Service>> services;
        services.push_back(std::make_unique<MenuEventRecorder>(seen));
        return services;
    };
    settings.commands = [seen](zarn::app::App&, zarn::app::CommandCall& call) { return test_commands(seen, call); };
    auto result = run_page_test_session(settings);
    if (!result) return 1;
    std::cerr << "page report: " << result->report.dump() << "\n";

    using nlohmann::json;
    const std::vector<std::pair<std::string, json>> expected = {
        {"build", answered(json::parse(R"([["wrap","Check"],["second","MenuItem"]])"))},
        {"popup", answered(nullptr)},
        {"choose", answered(nullptr)},
        {"chosen", answered({{"menuShown", true}, {"typingError", ""}, {"chosen", {"wrap"}}})},
        {"checkedAfterChoice", answered(true)},
        {"barInstalled", answered({"View", "View/Second"})},
        {"barAfterRename", answered({"View", "View/Second, renamed"})},
    };
    for (const auto& [key, record] : expected) {
        // Copies: clang 14 cannot capture structured bindings.
        register_test("MenuPage", key, [result, name = key, answer = record] {
            ASSERT_TRUE(result->reported) << "the page sent no report";
            EXPECT_EQ(result->report.value(name, json()), answer) << name;
        });
    }
    return RUN_ALL_TESTS();
}
