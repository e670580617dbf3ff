// New-window requests of a web view (a target="_blank" navigation no script
// took, the fallback window.open of the external-link script) on the fake
// backend: the application hands them to the link-opening service, which
// sends http, https, mailto and tel addresses to the desktop's opener once,
// without its open pattern, and drops every other address.

#include <gtest/gtest.h>

#include <memory>

#include "services/opener/opener_service.h"
#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/test_description.h"
#include "tests/unit/opener/recording_opener_fixture.h"

namespace zarn::services {
namespace {

using testing::OpenerRecord;
using testing::RecordingOpenerFolder;

// Runs an application with one window "main" on the fake backend; while the
// loop runs, the window's page asks for new windows at `urls`.
void run_with_requests(const std::string& opener, const std::vector<std::string>& search_path,
                       const std::string& settings, const std::vector<std::string>& urls) {
    platform::FakePlatform platform;
    app::AppDescription description = testing::make_test_description(
        {.identifier = "to.zarn.test.newwindow", .main_window = testing::MainWindow::Added});
    description.config.services["shell"] = settings;
    description.config.windows.front().url = "https://app.example/";
    auto app = app::AppBuilder()
                   .enable_default_menu(false)
                   .add_service(std::make_unique<OpenerService>(opener, search_path))
                   .setup([&platform, &urls](app::App&) -> Result<void> {
                       for (const auto& url : urls) platform.window("main")->request_new_window(url);
                       return success();
                   })
                   .build(platform, std::move(description));
    ASSERT_TRUE(app) << app.error().message;
    (*app)->run({});
}

TEST(NewWindowRequest, ExternalAddressesGoToTheOpenerOnceAndOthersAreDropped) {
    RecordingOpenerFolder folder({"desktop-opener"});
    const std::vector<std::string> requests = {
        "about:blank",
        "https://example.com/story?id=1#top",
        "ftp://example.com/file",
        "tel:+4930123",  // refused by the open pattern, but not here
        "javascript:alert(1)",
        "file:///etc/passwd",
        "data:text/html,<p>x</p>",
        "blob:https://app.example/0d1e",
        "zarn://localhost/index.html",
        "mailto:editor@example.com",
        "http://example.org/",
    };
    run_with_requests("desktop-opener", {folder.bin()}, "{}", requests);
    const std::vector<OpenerRecord> expected = {
        {"desktop-opener", {"https://example.com/story?id=1#top"}},
        {"desktop-opener", {"tel:+4930123"}},
        {"desktop-opener", {"mailto:editor@example.com"}},
        {"desktop-opener", {"http://example.org/"}},
    };
    auto records = folder.wait_for_records(expected.size());
    // The openers run side by side, so their records may come in any order.
    ASSERT_EQ(records.size(), expected.size());
    for (const auto& record : expected) {
        EXPECT_EQ(std::count(records.begin(), records.end(), record), 1) << record.args.at(0);
    }
}

TEST(NewWindowRequest, DroppedAddressesAreNotTakenByTheService) {
    RecordingOpenerFolder folder({"desktop-opener"});
    platform::FakePlatform platform;
    const app::AppDescription description = testing::make_test_description({.identifier = "to.zarn.test.newwindow"});
    for (const auto& [settings, url, taken] : std::vector<std::tuple<std::string, std::string, bool>>{
             {"{}", "https://example.com/", true},
             {"{}", "HTTPS-not-canonical:x", false},
             {"{}", "about:blank", false},
             {"{}", "", false},
             {"{}", "https", false},
             {R"({"open": false})", "https://example.com/", false},
         }) {
        SCOPED_TRACE(settings + " " + url);
        OpenerService service("desktop-opener", {folder.bin()});
        auto app = app::AppBuilder().enable_default_menu(false).build(platform, description);
        ASSERT_TRUE(app);
        ASSERT_TRUE(service.setup(**app, settings));
        platform::WindowOptions options;
        options.label = "main";
        app::Window window("main", std::move(platform.create_window(options, {})).value(), platform,
                           (*app)->affinity());
        EXPECT_EQ(service.on_new_window_request(**app, window, url), taken);
    }
    EXPECT_EQ(folder.wait_for_records(1).size(), 1u);
}

}  // namespace
}  // namespace zarn::services
