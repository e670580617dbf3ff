// The offline page in the real engine. The session opens it with a hostile
// query (markup for a host, a script address to try again), then with a
// plain one; on each, a probe reads what the page shows and hands it to the
// test. On the second it presses Try Again, which must replace the page
// with the address it stood in for: the landing page reports its address
// and a history of one entry.
//
//   zarn_offline_page_test --cert <PEM file> [--limit <seconds>] [GoogleTest flags]

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "shell/app/app.h"
#include "shell/url/url.h"
#include "tests/page/bridge/page_session.h"
#include "tests/page/bridge/registered_tests.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

const std::string kLanding = std::string(ZARN_PAGETEST_APP_ORIGIN) + "/landing.html";
const std::string kHostileHost = "<img src=x onerror=\"window.__hit=1\">";

std::string offline_address(const std::string& query) { return "zarn://localhost/offline.html?" + query; }

std::string query_value(const std::string& text) {
    return url::percent_encode(text, url::EncodeSet::ApplicationXWwwFormUrlencoded, true);
}

const std::string kHostilePage = offline_address("reason=insecure&host=" + query_value(kHostileHost) +
                                                 "&target=" + query_value("javascript:window.__hit=2") + "&retry=5");
const std::string kPlainPage =
    offline_address("reason=unreachable&host=localhost&target=" + query_value(kLanding) + "&retry=1");

// Reads what the offline page shows, hands it over, then moves on: from the
// hostile page to the plain one, and on the plain one presses Try Again.
constexpr const char* kProbe = R"JS((function () {
  const detail = document.getElementById("offline-detail");
  const button = document.getElementById("try-again");
  const shown = {
    url: location.href,
    title: document.getElementById("offline-title").textContent,
    detail: detail.textContent,
    detailElements: detail.children.length,
    images: document.images.length,
    disabled: button.disabled,
    retry: document.getElementById("offline-retry").textContent,
    hit: window.__hit || 0,
  };
  window.__ZARN__.core.invoke("__offline_shown", shown).then(function (next) {
    if (next) window.location.replace(next);
    else button.click();
  });
})();)JS";

struct Observed {
    std::vector<json> pages;  // what each offline page showed, in order
};

void check_hostile_page(const Observed& seen) {
    ASSERT_GE(seen.pages.size(), 1u) << "the offline page never showed";
    const json& page = seen.pages[0];
    EXPECT_EQ(page.value("title", ""), "The connection is not secure");
    EXPECT_NE(page.value("detail", "").find(kHostileHost), std::string::npos) << page.dump();
    EXPECT_EQ(page.value("detailElements", -1), 0) << "the host was taken as markup";
    EXPECT_EQ(page.value("images", -1), 1) << "only the mark";
    EXPECT_EQ(page.value("disabled", false), true) << "no http or https address to try";
    EXPECT_EQ(page.value("retry", "?"), "") << "nothing is tried without an address";
    EXPECT_EQ(page.value("hit", -1), 0);
}

void check_plain_page(const Observed& seen) {
    ASSERT_GE(seen.pages.size(), 2u) << "the second offline page never showed";
    const json& page = seen.pages[1];
    EXPECT_EQ(page.value("title", ""), "Zarn cannot reach the server");
    EXPECT_EQ(page.value("detail", ""),
              "localhost did not answer. Check that this computer is connected to the internet.");
    EXPECT_EQ(page.value("disabled", true), false);
    EXPECT_EQ(page.value("retry", ""), "Trying again in 1 second.");
}

void check_try_again(const PageSessionResult& session) {
    ASSERT_TRUE(session.reported) << "Try Again did not reach the landing page (exit " << session.exit_code << ")";
    EXPECT_EQ(session.report.value("href", ""), kLanding);
    EXPECT_EQ(session.report.value("history", 0), 1) << "the offline pages left the history";
}

}  // namespace
}  // namespace zarn::pagetest

int main(int argc, char** argv) {
    using namespace zarn;
    using namespace zarn::pagetest;
    ::testing::InitGoogleTest(&argc, argv);
    auto options = read_page_test_options(argc, argv);
    if (!options) {
        std::cerr << options.error().message << "\n"
                  << "usage: zarn_offline_page_test --cert <PEM file> [--limit <seconds>] [GoogleTest flags]\n";
        return 2;
    }
    auto observed = std::make_shared<Observed>();
    PageSessionSettings settings{kHostilePage, options->certificate_pem, options->limit_seconds.value_or(120)};
    settings.program_pages = true;
    settings.page_load = [](app::Window& window, const platform::PageLoad& load) {
        if (load.stage == platform::PageLoadStage::Finished && load.url.starts_with("zarn://localhost/offline.html"))
            (void)window.evaluate_script(kProbe);
    };
    settings.commands = [observed](app::App&, app::CommandCall& call) {
        if (call.name != "__offline_shown") return false;
        const json* shown = call.json_args();
        observed->pages.push_back(shown ? *shown : json());
        // The hostile page leads to the plain one; there, Try Again.
        call.reply.resolve(observed->pages.size() == 1 ? json(kPlainPage) : json(nullptr));
        return true;
    };
    auto result = run_page_test_session(settings);
    if (!result) return 1;
    register_test("OfflinePage", "HostileQueryIsShownAsTextAndNeverLoaded",
                  [observed] { check_hostile_page(*observed); });
    register_test("OfflinePage", "SaysWhatFailedAndWhenItTriesAgain", [observed] { check_plain_page(*observed); });
    register_test("OfflinePage", "TryAgainReplacesItWithTheAddress", [result] { check_try_again(*result); });
    return RUN_ALL_TESTS();
}
