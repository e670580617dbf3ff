// The page bridge end to end in the real engine: a page of the hosted
// application (a local HTTPS server) calls the program's commands and the
// shell's services through the page API and through hand-made transport
// events, two frames try the same calls, and the page reports every answer.
// The session runs once; each expected answer is then its own test.
//
//   zarn_bridge_page_test --cert <PEM file> [--limit <seconds>] [--report <file>] [GoogleTest flags]
//
// The servers must already listen on the origins compiled in
// (ZARN_PAGETEST_APP_ORIGIN, ZARN_PAGETEST_FRAME_ORIGIN);
// run_bridge_page_test.sh starts them.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "tests/page/bridge/expectations.h"
#include "tests/page/bridge/page_session.h"
#include "tests/page/bridge/registered_tests.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

const json* find_case(const json& report, const Expectation& expected) {
    const json::json_pointer section(expected.section);
    if (!report.contains(section)) return nullptr;
    const json& cases = report.at(section);
    if (!cases.is_object() || !cases.contains(expected.key)) return nullptr;
    return &cases.at(expected.key);
}

void check_case(const PageSessionResult& session, const Expectation& expected) {
    ASSERT_TRUE(session.reported) << "the page sent no report";
    const json* seen = find_case(session.report, expected);
    ASSERT_NE(seen, nullptr) << "no record for " << expected.section << " / " << expected.key;
    if (expected.match == Match::Rejected) {
        ASSERT_TRUE(seen->is_object()) << seen->dump();
        EXPECT_EQ(seen->value("ok", true), false) << seen->dump();
        const json value = seen->value("value", json());
        EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << seen->dump();
        return;
    }
    if (expected.match == Match::Shape) {
        EXPECT_TRUE(same_shape(*seen, expected.record))
            << "case " << expected.section << " / " << expected.key << ": " << seen->dump() << " is not shaped like "
            << expected.record.dump();
        return;
    }
    EXPECT_EQ(*seen, expected.record) << "case " << expected.section << " / " << expected.key;
}

// Every case the page reported must be expected, so none goes unchecked.
void check_nothing_unexpected(const PageSessionResult& session, const std::vector<Expectation>& expectations) {
    ASSERT_TRUE(session.reported);
    std::set<std::string> known;
    for (const auto& e : expectations) known.insert(e.section + "\n" + e.key);
    const std::vector<std::string> sections = {"/probes",           "/pageApi", "/greet",     "/raw",
                                               "/dropped",          "/large",   "/windowApi", "/frames/cross/calls",
                                               "/frames/same/calls"};
    for (const auto& section : sections) {
        const json::json_pointer pointer(section);
        ASSERT_TRUE(session.report.contains(pointer)) << "no section " << section;
        for (const auto& [key, record] : session.report.at(pointer).items())
            EXPECT_TRUE(known.contains(section + "\n" + key)) << "unexpected case " << section << " / " << key;
    }
}

void check_reload(const PageSessionResult& session, const std::string& page_url) {
    ASSERT_TRUE(session.reported);
    // The answer to reload_webview may be lost with the page it unloads;
    // when it arrived, it was null.
    if (session.report.contains("reloadAnswer")) {
        EXPECT_EQ(session.report["reloadAnswer"], answered(true, nullptr));
    }
    EXPECT_EQ(session.loaded_urls, (std::vector<std::string>{page_url, page_url}));
}

}  // namespace
}  // namespace zarn::pagetest

int main(int argc, char** argv) {
    using namespace zarn::pagetest;
    ::testing::InitGoogleTest(&argc, argv);
    auto options = read_page_test_options(argc, argv);
    if (!options) {
        std::cerr << options.error().message << "\n"
                  << "usage: zarn_bridge_page_test --cert <PEM file> [--limit <seconds>] [--report <file>] [GoogleTest "
                     "flags]\n";
        return 2;
    }

    const TestOrigins origins{ZARN_PAGETEST_APP_ORIGIN, ZARN_PAGETEST_FRAME_ORIGIN};
    const std::string page_url = origins.app + "/bridge.html?frame=" + origins.frame;
    auto result = run_page_test_session(
        PageSessionSettings{page_url, options->certificate_pem, options->limit_seconds.value_or(420)});
    if (!result) return 1;
    if (!options->report_file.empty()) std::ofstream(options->report_file) << result->report.dump(1) << "\n";

    auto expectations = std::make_shared<const std::vector<Expectation>>(bridge_page_expectations(origins));
    for (const Expectation& expected : *expectations) {
        register_test("BridgePage" + test_name(expected.section), expected.key,
                      [result, expected] { check_case(*result, expected); });
    }
    register_test("BridgePage", "NothingUnexpected",
                  [result, expectations] { check_nothing_unexpected(*result, *expectations); });
    register_test("BridgePage", "ReloadWebviewReloadsThePage", [result, page_url] { check_reload(*result, page_url); });
    return RUN_ALL_TESTS();
}
