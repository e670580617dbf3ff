// "Open Link in Browser" from a web view's context menu, on the fake
// backend: the application hands the chosen link to the link-opening
// service, which opens it the way a page's `open` call does. The open
// pattern admits or refuses it as it would the page's own call, and a
// refusal is told on standard error, never to the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "services/opener/opener_service.h"
#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/test_description.h"
#include "tests/unit/opener/recording_opener_fixture.h"

namespace zarn::services {
namespace {

using testing::OpenerRecord;
using testing::RecordingOpenerFolder;

constexpr const char* kRefusal = "zarn: a link from the context menu was not opened: ";

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// Runs an application with one window "main" on the fake backend whose
// link-opening service has `settings`; while the loop runs, the user
// chooses "Open Link in Browser" on each of `links`. Returns what the
// program wrote on standard error, which must hold `refusals` refusals.
std::string choose_links(const std::string& opener, const std::vector<std::string>& search_path,
                         const std::string& settings, const std::vector<std::string>& links, std::size_t refusals) {
    platform::FakePlatform platform;
    app::AppDescription description = testing::make_test_description(
        {.identifier = "to.zarn.test.contextlink", .main_window = testing::MainWindow::Added});
    description.config.services["shell"] = settings;
    description.config.windows.front().url = "https://app.example/";
    auto app = app::AppBuilder()
                   .enable_default_menu(false)
                   .add_service(std::make_unique<OpenerService>(opener, search_path))
                   .setup([&platform, &links](app::App&) -> Result<void> {
                       for (const auto& link : links) platform.window("main")->choose_open_link_externally(link);
                       return success();
                   })
                   .build(platform, std::move(description));
    EXPECT_TRUE(app) << app.error().message;
    if (!app) return {};
    ::testing::internal::CaptureStderr();
    (*app)->run({});
    // Ending the application finishes the service's tasks, whose answers
    // wait for the main thread; they run here.
    app->reset();
    platform.drain();
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(written, kRefusal), refusals) << written;
    return written;
}

TEST(OpenLinkExternally, AddressesTheOpenPatternAdmitsReachTheOpenerAndOthersAreRefused) {
    RecordingOpenerFolder folder({"desktop-opener"});
    const std::vector<std::string> links = {
        "https://example.com/story?id=1#top",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "tel:+4930123",  // the default pattern wants a word character after "tel:"
        "https://-example.com/",
        "mailto:editor@example.com",
        "http://example.org/a b",
    };
    const std::string written = choose_links("desktop-opener", {folder.bin()}, "{}", links, 4);
    EXPECT_NE(written.find(R"(failed regex validation ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)"), std::string::npos)
        << written;
    EXPECT_EQ(written.find("passwd"), std::string::npos) << "the address is not told";
    const std::vector<OpenerRecord> expected = {
        {"desktop-opener", {"https://example.com/story?id=1#top"}},
        {"desktop-opener", {"mailto:editor@example.com"}},
        {"desktop-opener", {"http://example.org/a b"}},
    };
    auto records = folder.wait_for_records(expected.size());
    ASSERT_EQ(records.size(), expected.size());
    for (const auto& record : expected) {
        EXPECT_EQ(std::count(records.begin(), records.end(), record), 1) << record.args.at(0);
    }
}

TEST(OpenLinkExternally, AConfigurationThatRefusesEveryAddressOpensNoLink) {
    RecordingOpenerFolder folder({"desktop-opener"});
    const std::string written =
        choose_links("desktop-opener", {folder.bin()}, R"({"open": false})", {"https://example.com/"}, 1);
    EXPECT_NE(written.find("the configuration refuses every address"), std::string::npos) << written;
    // The refusal came before any start, so no record can follow.
    EXPECT_TRUE(folder.records().empty());
}

}  // namespace
}  // namespace zarn::services
