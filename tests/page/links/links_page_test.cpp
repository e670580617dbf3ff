// The external-link script in the real engine: the program's page-load hook
// evaluates it in a page of the hosted application (a local HTTPS server)
// whose bridge function `shell.open` and window.open are stand-ins; the page
// tries window.open, clicks, middle-clicks and keys, reloads itself twice by
// shortcut, and reports what reached the stand-ins. The link-opening service
// runs for real with the recording opener, for its own script's anchors.
// The session runs once; each expected record is then its own test.
//
//   zarn_links_page_test --cert <PEM file> --opener <recording opener> [--limit <seconds>] [GoogleTest flags]
//
// The server must already listen on ZARN_PAGETEST_APP_ORIGIN
// (tests/page/bridge/run_bridge_page_test.sh starts it).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "desktop/src/lib/hooks.h"
#include "services/opener/opener_service.h"
#include "tests/page/bridge/page_session.h"
#include "tests/page/bridge/registered_tests.h"
#include "tests/page/links/link_expectations.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

// The addresses in the recording opener's log (the line after each
// program name), waiting (bounded) until there are at least `count`.
std::vector<std::string> opened_addresses(const std::string& log, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        std::vector<std::string> addresses;
        std::ifstream in(log);
        std::vector<std::string> record;
        for (std::string line; std::getline(in, line);) {
            if (line != "--") {
                record.push_back(line);
                continue;
            }
            if (record.size() == 2) addresses.push_back(record[1]);
            else addresses.push_back("<unexpected record of " + std::to_string(record.size()) + " lines>");
            record.clear();
        }
        if (addresses.size() >= count || std::chrono::steady_clock::now() >= deadline) return addresses;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Runs the program's page-load hook again for the calling page, as a second
// finished load of the same document would.
bool evaluate_again(app::App&, app::CommandCall& call) {
    if (call.name != "__test_evaluate_again") return false;
    auto url = call.window->native().url();
    if (!url) {
        call.reply.reject(url.error().message);
        return true;
    }
    desktop::page_load_hook(*call.window, platform::PageLoad{*url, platform::PageLoadStage::Finished});
    call.reply.resolve(nullptr);
    return true;
}

}  // namespace
}  // namespace zarn::pagetest

int main(int argc, char** argv) {
    using namespace zarn::pagetest;
    ::testing::InitGoogleTest(&argc, argv);
    auto options = read_page_test_options(argc, argv);
    if (!options || options->opener.empty()) {
        std::cerr << (options ? "" : options.error().message + "\n")
                  << "usage: zarn_links_page_test --cert <PEM file> --opener <recording opener> [--limit <seconds>]\n";
        return 2;
    }

    // The recording opener writes here; the service's openers inherit it.
    const std::string opener_log =
        (std::filesystem::temp_directory_path() / ("zarn-links-page-" + std::to_string(::getpid()) + ".log")).string();
    std::filesystem::remove(opener_log);
    ::setenv("ZARN_TEST_OPENER_LOG", opener_log.c_str(), 1);

    const std::string origin = ZARN_PAGETEST_APP_ORIGIN;
    const std::string page_url = origin + "/links.html";
    PageSessionSettings settings{page_url, options->certificate_pem, options->limit_seconds.value_or(300)};
    settings.make_services = [&options] {
        std::vector<std::unique_ptr<zarn::app::Service>> services;
        services.push_back(std::make_unique<zarn::services::OpenerService>(options->opener));
        return services;
    };
    settings.page_load = zarn::desktop::page_load_hook;
    settings.commands = evaluate_again;
    auto result = run_page_test_session(settings);
    if (!result) return 1;
    if (result->reported && result->report.contains("failure"))
        std::cerr << "the page failed: " << result->report["failure"] << "\n";

    auto expectations = std::make_shared<const std::vector<LinkExpectation>>(link_page_expectations());
    for (const LinkExpectation& expected : *expectations) {
        register_test("LinkPage", expected.name, [result, expected] {
            ASSERT_TRUE(result->reported) << "the page sent no report";
            ASSERT_TRUE(result->report.contains(expected.name)) << "no record for " << expected.name;
            EXPECT_EQ(result->report.at(expected.name), expected.record) << expected.name;
        });
    }
    register_test("LinkPage", "NothingUnexpected", [result, expectations] {
        ASSERT_TRUE(result->reported);
        for (const auto& [name, record] : result->report.items()) {
            const bool known = std::any_of(expectations->begin(), expectations->end(),
                                           [&key = name](const LinkExpectation& e) { return e.name == key; });
            EXPECT_TRUE(known) << "unexpected case " << name << ": " << record.dump();
        }
    });
    register_test("LinkPage", "TwoReloadShortcutsLoadedThePageTwiceMore", [result, page_url] {
        EXPECT_EQ(result->loaded_urls, (std::vector<std::string>{page_url, page_url, page_url}));
    });
    const auto expected_openings = service_script_openings(origin);
    auto openings = std::make_shared<std::vector<std::string>>(opened_addresses(opener_log, expected_openings.size()));
    std::filesystem::remove(opener_log);
    register_test("LinkPage", "ServiceScriptOpensBlankAnchorsOnceEach", [openings, expected_openings] {
        auto seen = *openings;
        auto expected = expected_openings;
        std::sort(seen.begin(), seen.end());  // the openers write side by side
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
    });
    return RUN_ALL_TESTS();
}
