// The page-load hook: which page loads receive the external-link script.

#include <gtest/gtest.h>

#include <memory>

#include "desktop/src/lib/hooks.h"
#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"

namespace zarn::desktop {
namespace {

using platform::PageLoad;
using platform::PageLoadStage;

class PageLoadHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::AppDescription description;
        description.config.identifier = "to.zarn.test";
        description.config.product_name = "Zarn";
        app_ = std::move(app::AppBuilder().enable_default_menu(false).build(platform_, std::move(description))).value();
        platform::WindowOptions options;
        options.label = "main";
        auto native = platform_.create_window(options, {});
        fake_window_ = platform_.window("main");
        window_ = std::make_shared<app::Window>("main", std::move(native).value(), platform_, app_->affinity());
    }

    platform::FakePlatform platform_;
    std::unique_ptr<app::App> app_;
    platform::FakeWindow* fake_window_ = nullptr;
    std::shared_ptr<app::Window> window_;
};

TEST_F(PageLoadHookTest, FinishedLoadsOverHttpHttpsAndTheLocalSchemeReceiveTheScript) {
    const struct {
        const char* url;
        PageLoadStage stage;
        bool injected;
    } cases[] = {
        {"https://app.zarn.to/", PageLoadStage::Finished, true},
        {"https://app.zarn.to/", PageLoadStage::Started, false},
        {"http://localhost:3030/", PageLoadStage::Finished, true},
        {"http://localhost:3030/", PageLoadStage::Started, false},
        {"zarn://localhost/index.html", PageLoadStage::Finished, true},
        {"zarn://localhost/index.html", PageLoadStage::Started, false},
        {"https://accounts.other.example/sign-in", PageLoadStage::Finished, true},  // any origin
        {"about:blank", PageLoadStage::Finished, false},
        {"data:text/html,<p>hi</p>", PageLoadStage::Finished, false},
        {"file:///tmp/page.html", PageLoadStage::Finished, false},
        {"blob:https://app.zarn.to/1", PageLoadStage::Finished, false},
        {"httpss://app.zarn.to/", PageLoadStage::Finished, false},
        {"HTTPS://app.zarn.to/", PageLoadStage::Finished, false},  // schemes arrive in lower case
        {"", PageLoadStage::Finished, false},
        {":https", PageLoadStage::Finished, false},
        {"https", PageLoadStage::Finished, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::size_t before = fake_window_->evaluated_scripts().size();
        page_load_hook(*window_, PageLoad{c.url, c.stage});
        const auto& scripts = fake_window_->evaluated_scripts();
        ASSERT_EQ(scripts.size(), before + (c.injected ? 1 : 0));
        if (c.injected) {
            EXPECT_EQ(scripts.back().rfind("(function () {", 0), 0u);
            EXPECT_NE(scripts.back().find("__VORBEL_EXTERNAL_LINK_HANDLER__"), std::string::npos);
        }
    }
}

TEST_F(PageLoadHookTest, EveryFinishedLoadInjectsAgainAndAFailureIsIgnored) {
    page_load_hook(*window_, PageLoad{"https://app.zarn.to/", PageLoadStage::Finished});
    page_load_hook(*window_, PageLoad{"https://app.zarn.to/", PageLoadStage::Finished});  // a reload
    ASSERT_EQ(fake_window_->evaluated_scripts().size(), 2u);
    EXPECT_EQ(fake_window_->evaluated_scripts()[0], fake_window_->evaluated_scripts()[1]);

    fake_window_->fail("evaluate_script");
    page_load_hook(*window_, PageLoad{"https://app.zarn.to/", PageLoadStage::Finished});
    EXPECT_EQ(fake_window_->evaluated_scripts().size(), 2u);
}

}  // namespace
}  // namespace zarn::desktop
