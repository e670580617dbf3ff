// The application's own folders are found once, by the rule of
// base_directories.h, for everyone who needs them: the page API's
// resolve_directory, the folder the services keep their state files in
// (App::config_directory), and the web context's data and cache folders
// the backend is given.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/fake_directory_environment.h"
#include "tests/support/service_call.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using testing::FakeDirectoryEnvironment;

constexpr const char* kIdentifier = "to.zarn.pathtest";

// The page API's answer for `name`, "" when it has none.
std::string page_answer(testing::ServiceHarness& harness, const std::string& name) {
    // An answer that is not a JSON string makes get<std::string>() below throw, which fails the
    // test instead of passing for a missing folder.
    json answer = harness.answer("path", "resolve_directory", json{{"directory", name}});
    const std::string text = answer.get<std::string>();
    // An error becomes "", the value the case table uses for a folder that cannot be found, so one
    // comparison covers both outcomes.
    return text.starts_with("error: ") ? "" : text;
}

// Each case starts a new harness on its own variables, then checks the same expected path through
// the different routes: config_directory() and the page for configuration, the platform settings
// and the page for data and cache.
TEST(AppFolders, ThePageTheServicesAndTheWebContextAgree) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        std::string config;  // "" where the environment gives no folder
        std::string data;
        std::string cache;
    };
    // The cases turn on whether a variable holds an absolute path. "cfg", "./c" and "" all fall
    // back to the default under HOME, while "/c/" is used and joined with a single slash to give
    // "/c/to.zarn.pathtest". In the last case only configuration has a source: data and cache have
    // neither a variable nor a HOME to build a default from.
    const Case cases[] = {
        {"home only",
         {{"HOME", "/home/ada"}},
         "/home/ada/.config/to.zarn.pathtest",
         "/home/ada/.local/share/to.zarn.pathtest",
         "/home/ada/.cache/to.zarn.pathtest"},
        {"relative variables are ignored",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "./c"}},
         "/home/ada/.config/to.zarn.pathtest",
         "/home/ada/.local/share/to.zarn.pathtest",
         "/home/ada/.cache/to.zarn.pathtest"},
        {"empty variables are ignored",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""}},
         "/home/ada/.config/to.zarn.pathtest",
         "/home/ada/.local/share/to.zarn.pathtest",
         "/home/ada/.cache/to.zarn.pathtest"},
        {"absolute variables are used",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/c/"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/k"}},
         "/c/to.zarn.pathtest",
         "/d/to.zarn.pathtest",
         "/k/to.zarn.pathtest"},
        {"no home", {{"XDG_CONFIG_HOME", "/c"}}, "/c/to.zarn.pathtest", "", ""},
    };
    for (const auto& c : cases) {
        // Declared before the harness, so it is destroyed after the harness that was given its
        // view.
        FakeDirectoryEnvironment environment{c.variables, {}};
        testing::ServiceHarness harness(kIdentifier, environment.view());
        // A fatal check, because the lines below use the built application; it ends the whole
        // test, not just this case.
        ASSERT_TRUE(harness.built()) << c.what << ": " << harness.error();

        auto config = harness.app().config_directory();
        EXPECT_EQ(config ? *config : "", c.config) << c.what;
        EXPECT_EQ(page_answer(harness, "appConfig"), c.config) << c.what;

        const auto& settings = harness.platform().settings();
        // The settings hold plain strings, so a folder that was not found shows up here as "" and
        // not as an error.
        EXPECT_EQ(settings.data_directory, c.data) << c.what;
        EXPECT_EQ(page_answer(harness, "appData"), c.data) << c.what;
        EXPECT_EQ(settings.cache_directory, c.cache) << c.what;
        EXPECT_EQ(page_answer(harness, "appCache"), c.cache) << c.what;
    }
}

// With no variables at all the application is still built; the missing folder is reported only
// when config_directory() is asked for it.
TEST(AppFolders, NoConfigurationFolderIsAnErrorWithItsOwnMessage) {
    FakeDirectoryEnvironment environment;
    testing::ServiceHarness harness(kIdentifier, environment.view());
    ASSERT_TRUE(harness.built()) << harness.error();
    auto config = harness.app().config_directory();
    // Fatal, so that error() is read only from a result that holds one.
    ASSERT_FALSE(config.ok());
    EXPECT_EQ(config.error().message, "could not find the user's configuration directory");
}

}  // namespace
}  // namespace zarn::app
