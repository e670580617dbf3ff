// The page-load hook: which page loads receive the external-link script.

#include <gtest/gtest.h>

#include <memory>

#include "desktop/src/lib/hooks.h"
#include "tests/unit/desktop/lone_window_fixture.h"

namespace zarn::desktop {
namespace {

using platform::PageLoad;
using platform::PageLoadStage;

using PageLoadHookTest = LoneWindowTest;

TEST_F(PageLoadHookTest, FinishedLoadsOverHttpHttpsAndTheLocalSchemeReceiveTheScript) {
    // Each accepted scheme appears with both stages, so the stage alone decides there. The other
    // rows have finished loading and are refused for their address: the blob row contains "https:"
    // further in, "httpss" only begins like an accepted scheme, and the last two lack a scheme
    // followed by a colon.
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
        // The fake window is shared by all rows and keeps earlier scripts, so each row is judged
        // by growth: the first goes from 0 to 1, the second stays at 1.
        const std::size_t before = fake_window_->evaluated_scripts().size();
        page_load_hook(*window_, PageLoad{c.url, c.stage});
        const auto& scripts = fake_window_->evaluated_scripts();
        // Also guards back() below, which needs a list that is not empty.
        ASSERT_EQ(scripts.size(), before + (c.injected ? 1 : 0));
        if (c.injected) {
            // With a start position of 0, rfind tries only the beginning of the script, so a
            // result of 0 means that the script starts with this text.
            EXPECT_EQ(scripts.back().rfind("(function () {", 0), 0u);
            EXPECT_NE(scripts.back().find("__VORBEL_EXTERNAL_LINK_HANDLER__"), std::string::npos);
        }
    }
}

TEST_F(PageLoadHookTest, EveryFinishedLoadInjectsAgainAndAFailureIsIgnored) {
    // The same window and address twice: the hook must not remember that it has already injected,
    // because a reload gives the page a new document without the script.
    page_load_hook(*window_, PageLoad{"https://app.zarn.to/", PageLoadStage::Finished});
    page_load_hook(*window_, PageLoad{"https://app.zarn.to/", PageLoadStage::Finished});  // a reload
    ASSERT_EQ(fake_window_->evaluated_scripts().size(), 2u);
    EXPECT_EQ(fake_window_->evaluated_scripts()[0], fake_window_->evaluated_scripts()[1]);

    // The hook returns nothing to check, so the test relies on the call coming back normally and
    // on the count staying at 2.
    fake_window_->fail("evaluate_script");
    page_load_hook(*window_, PageLoad{"https://app.zarn.to/", PageLoadStage::Finished});
    EXPECT_EQ(fake_window_->evaluated_scripts().size(), 2u);
}

}  // namespace
}  // namespace zarn::desktop
