// Every command the permission table admits, called once from a page of the
// hosted application in the real engine: each must answer for real (not
// "not found"), with an answer of the type the page API reference gives, or
// be refused where the reference says it always is (the tray commands).
// The session runs once; each admitted command is then its own test.
//
//   zarn_commands_page_test --cert <PEM file> --opener <recording opener> [--limit <seconds>] [GoogleTest flags]

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "services/opener/opener_service.h"
#include "tests/page/bridge/page_session.h"
#include "tests/page/bridge/registered_tests.h"
#include "tests/support/page_api_reference.h"
#include "zarn_pagetest_grants.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

// A 1 x 1 PNG for image|from_path.
constexpr unsigned char kPng[] = {137, 80,  78, 71, 13, 10,  26,  10, 0,   0,   0,   13,  73,  72,  68,  82, 0, 0,
                                  0,   1,   0,  0,  0,  1,   8,   6,  0,   0,   0,   31,  21,  196, 137, 0,  0, 0,
                                  13,  73,  68, 65, 84, 120, 156, 99, 248, 207, 192, 240, 31,  0,   5,   0,  1, 255,
                                  137, 153, 61, 29, 0,  0,   0,   0,  73,  69,  78,  68,  174, 66,  96,  130};

// What the page needs from the test: the reference's answer types and
// shapes, and the files some commands read.
json reference_for_page(const testing::PageApiReference& reference, const std::string& image_path) {
    json types = json::object();
    for (const auto& [key, entry] : reference.commands) types[key] = entry.answer_type;
    return {{"types", types}, {"shapes", reference.shapes}, {"fixtures", {{"imagePath", image_path}}}};
}

void check_command(const PageSessionResult& session, const testing::PageApiReference& reference,
                   const std::string& key) {
    ASSERT_TRUE(session.reported) << "the page sent no report";
    ASSERT_FALSE(session.report.contains("failure")) << session.report["failure"];
    const json::json_pointer pointer("/calls/" + key);
    ASSERT_TRUE(session.report.contains(pointer)) << "the page did not call " << key;
    const json& record = session.report.at(pointer);
    auto documented = reference.commands.find(key);
    ASSERT_NE(documented, reference.commands.end()) << key << " is not in the reference";
    const std::string& type = documented->second.answer_type;
    const std::string command = key.substr(key.find('|') + 1);

    if (record.value("ok", false)) {
        EXPECT_NE(type, "never") << key << " answered although the reference says it is refused";
        EXPECT_EQ(record.value("shape", json()), json(true))
            << key << " answered " << record["value"].dump() << ", not of type " << type;
        return;
    }
    const std::string refusal = record.value("value", "");
    EXPECT_NE(refusal, "Command " + command + " not found") << key;
    EXPECT_EQ(refusal.find("not allowed by ACL"), std::string::npos) << key << ": " << refusal;
    if (key.rfind("plugin:tray|", 0) == 0) EXPECT_EQ(refusal, "plugin tray not found");
    else EXPECT_EQ(type, "never") << key << " was refused: " << refusal;
}

}  // namespace
}  // namespace zarn::pagetest

int main(int argc, char** argv) {
    using namespace zarn::pagetest;
    ::testing::InitGoogleTest(&argc, argv);
    auto options = read_page_test_options(argc, argv);
    if (!options || options->opener.empty()) {
        std::cerr
            << (options ? "" : options.error().message + "\n")
            << "usage: zarn_commands_page_test --cert <PEM file> --opener <recording opener> [--limit <seconds>]\n";
        return 2;
    }
    auto reference = zarn::testing::read_page_api_reference(ZARN_PAGE_API_REFERENCE);
    auto table = permission_grants();
    for (const std::string& error :
         {reference ? std::string() : reference.error().message, table ? std::string() : table.error().message}) {
        if (error.empty()) continue;
        std::cerr << error << "\n";
        return 2;
    }

    const auto scratch = std::filesystem::temp_directory_path() / ("zarn-commands-page-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const std::string image_path = (scratch / "dot.png").string();
    std::ofstream(image_path, std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    ::setenv("ZARN_TEST_OPENER_LOG", (scratch / "opener.log").c_str(), 1);

    const nlohmann::json for_page = reference_for_page(*reference, image_path);
    PageSessionSettings settings{std::string(ZARN_PAGETEST_APP_ORIGIN) + "/commands.html", options->certificate_pem,
                                 options->limit_seconds.value_or(300)};
    settings.make_services = [&options] {
        std::vector<std::unique_ptr<zarn::app::Service>> services;
        services.push_back(std::make_unique<zarn::services::OpenerService>(options->opener));
        return services;
    };
    settings.commands = [&for_page](zarn::app::App&, zarn::app::CommandCall& call) {
        if (call.name != "__test_reference") return false;
        call.reply.resolve(for_page);
        return true;
    };
    auto result = run_page_test_session(settings);
    std::filesystem::remove_all(scratch);
    if (!result) return 1;
    auto shared_reference = std::make_shared<const zarn::testing::PageApiReference>(std::move(reference).value());

    for (const auto& [key, grants] : table->allowed) {
        register_test("AdmittedCommand", key,
                      [result, shared_reference, command = key] {  // a copy: clang 14 cannot capture a binding
                          check_command(*result, *shared_reference, command);
                      });
    }
    return RUN_ALL_TESTS();
}
