// The "path" service's commands as the page calls them: answers for good
// arguments, the wording of refusals for bad ones, resolve against this
// process's current directory, and resolve_directory from the variables of
// this process's environment.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/service_call.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // The name is kept as a bare pointer, so it must outlive this object; the tests pass string
    // literals. A value of nullopt removes the variable, while "" sets it to an empty string,
    // which is a different state.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before the variable is changed, because the
        // pointer from getenv may no longer be valid after setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        // The last argument 1 makes setenv overwrite; with 0 a variable that already exists would
        // keep its old value.
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // Runs when the test's scope ends, also after a failed ASSERT, so a changed HOME doesn't leak
    // into later tests in the same process.
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps after another object has changed
    // it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    // Empty when the variable was not set before, so the destructor removes it again instead of
    // leaving an empty value behind.
    std::optional<std::string> old_;
};

// GoogleTest builds a new fixture for each test, so each test has a harness of its own.
class PathService : public ::testing::Test {
protected:
    json answer(const std::string& command, json args) { return harness_.answer("path", command, std::move(args)); }
    // The identifier given here comes back as the last folder of the application's own
    // directories, as in "/home/ada/.local/share/to.zarn.pathtest".
    testing::ServiceHarness harness_{"to.zarn.pathtest"};
};

TEST_F(PathService, AnswersEachStringCommand) {
    // Ends the test with the harness's own error if it could not be built, before the commands
    // below fail for that reason.
    ASSERT_TRUE(harness_.built()) << harness_.error();
    EXPECT_EQ(answer("basename", {{"path", "/a/b.txt"}}), "b.txt");
    EXPECT_EQ(answer("basename", {{"path", "/a/b.txt"}, {"ext", ".txt"}}), "b");
    // A null "ext" counts as one not given, so nothing is cut from the name.
    EXPECT_EQ(answer("basename", {{"path", "/a/b.txt"}, {"ext", nullptr}}), "b.txt");
    EXPECT_EQ(answer("dirname", {{"path", "/a/b.txt"}}), "/a");
    EXPECT_EQ(answer("extname", {{"path", "/a/b.txt"}}), ".txt");
    EXPECT_EQ(answer("is_absolute", {{"path", "/a"}}), true);
    EXPECT_EQ(answer("is_absolute", {{"path", ""}}), false);
    // The doubled slash collapses and "b/.." cancels out, but the trailing slash stays: normalize
    // keeps it, while resolve below drops it.
    EXPECT_EQ(answer("normalize", {{"path", "a//b/../c/"}}), "a/c/");
    EXPECT_EQ(answer("join", {{"paths", {"a", "b", "../c"}}}), "a/c");
    EXPECT_EQ(answer("join", {{"paths", json::array()}}), ".");
}

TEST_F(PathService, ResolvesAgainstTheCurrentDirectory) {
    char buffer[4096];
    // getcwd gives null when the path does not fit the buffer; the test then stops before reading
    // it.
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    const std::string cwd = buffer;
    EXPECT_EQ(answer("resolve", {{"paths", json::array()}}), cwd);
    // When the tests run in "/", adding "/x/y" to it would give "//x/y", so that directory has its
    // own expected value.
    EXPECT_EQ(answer("resolve", {{"paths", {"x", "y/"}}}), cwd == "/" ? "/x/y" : cwd + "/x/y");
    // The last absolute part wins: "x" before "/abs" is thrown away, and the current directory
    // plays no part.
    EXPECT_EQ(answer("resolve", {{"paths", {"x", "/abs", "z"}}}), "/abs/z");
}

// The page sees these messages, so the wording is compared whole. Each one names the argument, the
// command and what was found instead.
TEST_F(PathService, RefusesArgumentsOfTheWrongShape) {
    struct Case {
        const char* command;
        json args;
        std::string error;
    };
    // Null arguments are refused just like an empty object, with the missing key named. In a list
    // the position counts from zero, so {"a", 5} is refused for the item at index 1.
    const Case cases[] = {
        {"dirname", json::object(),
         "invalid args `path` for command `dirname`: command dirname missing required key path"},
        {"dirname", nullptr, "invalid args `path` for command `dirname`: command dirname missing required key path"},
        {"extname",
         {{"path", 5}},
         "invalid args `path` for command `extname`: invalid type: integer `5`, expected a string"},
        {"normalize",
         {{"path", json::array()}},
         "invalid args `path` for command `normalize`: invalid type: sequence, expected a string"},
        {"basename",
         {{"path", "a"}, {"ext", true}},
         "invalid args `ext` for command `basename`: invalid type: boolean `true`, expected a string"},
        {"join",
         {{"paths", "a/b"}},
         "invalid args `paths` for command `join`: invalid type: string \"a/b\", expected a sequence of strings"},
        {"join", json::object(), "invalid args `paths` for command `join`: command join missing required key paths"},
        {"join",
         {{"paths", {"a", 5}}},
         "invalid args `paths` for command `join`: invalid type: integer `5` at index 1, expected a string"},
        {"resolve",
         {{"paths", {nullptr}}},
         "invalid args `paths` for command `resolve`: invalid type: null at index 0, expected a string"},
        {"resolve_directory",
         {{"directory", 1}},
         "invalid args `directory` for command `resolve_directory`: invalid type: integer `1`, expected a string"},
        {"resolve_directory",
         {{"directory", "home"}, {"path", {"x"}}},
         "invalid args `path` for command `resolve_directory`: invalid type: sequence, expected a string"},
    };
    // The table holds the bare message; the harness's answer for a refusal starts with "error: ",
    // which is added here.
    for (const auto& c : cases) EXPECT_EQ(answer(c.command, c.args), "error: " + c.error) << c.command << " " << c.args;
    // A call may carry raw bytes instead of JSON. They have no keys to look up, so the refusal
    // speaks of the payload and not of a missing key.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(harness_.answer("path", "dirname", bytes),
              "error: invalid args `path` for command `dirname`: command dirname expected a value for key path but "
              "the IPC call used a bytes payload");
}

TEST_F(PathService, LeavesCommandsItDoesNotHaveToOthers) {
    EXPECT_EQ(answer("sep", json::object()), "error: no such command");
    // Command names are matched by exact letter case, so "Join" is not "join", even with arguments
    // that would suit it.
    EXPECT_EQ(answer("Join", {{"paths", {"a"}}}), "error: no such command");
}

TEST_F(PathService, ResolvesDirectoriesFromTheEnvironment) {
    ScopedVariable home("HOME", "/home/ada");
    ScopedVariable config("XDG_CONFIG_HOME", "/tmp/zarn-path-test-no-such-dir/cfg");
    // With XDG_DATA_HOME unset, the data directory falls back to ".local/share" under HOME, which
    // is what the appData answer below shows. XDG_CONFIG_HOME is set, so its value is used as it
    // stands.
    ScopedVariable data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(answer("resolve_directory", {{"directory", "appConfig"}}),
              "/tmp/zarn-path-test-no-such-dir/cfg/to.zarn.pathtest");
    EXPECT_EQ(answer("resolve_directory", {{"directory", "appData"}, {"path", "db/x.json"}}),
              "/home/ada/.local/share/to.zarn.pathtest/db/x.json");
    // The path is normalized before it is added: "a/.." cancels, "." vanishes and the trailing
    // slash goes, leaving "b/c".
    EXPECT_EQ(answer("resolve_directory", {{"directory", "home"}, {"path", "a/../b/./c/"}}), "/home/ada/b/c");
    EXPECT_EQ(answer("resolve_directory", {{"directory", "home"}, {"path", ""}}), "/home/ada");
    EXPECT_EQ(answer("resolve_directory", {{"directory", "home"}, {"path", nullptr}}), "/home/ada");
    // "..a" is an ordinary name that begins with two dots, so it must not be taken for a climb.
    EXPECT_EQ(answer("resolve_directory", {{"directory", "home"}, {"path", "..a"}}), "/home/ada/..a");
}

TEST_F(PathService, RefusesPathsThatLeaveTheDirectory) {
    ScopedVariable home("HOME", "/home/ada");
    const std::string prefix = "error: invalid args `path` for command `resolve_directory`: ";
    // In "a/../../x" the first ".." returns to the home directory and the second one leaves it, so
    // a check of the first name alone would miss it.
    for (const char* climbing : {"..", "../x", "a/../../x", "./../"})
        EXPECT_EQ(answer("resolve_directory", {{"directory", "home"}, {"path", climbing}}),
                  prefix + "the path leads outside the home directory")
            << climbing;
    EXPECT_EQ(answer("resolve_directory", {{"directory", "home"}, {"path", "/etc/passwd"}}),
              prefix + "the path must be relative to the directory");
    // The length 3 is needed: built without it, the string would end at the NUL and become "a",
    // which is a good path.
    EXPECT_EQ(answer("resolve_directory", {{"directory", "home"}, {"path", std::string("a\0b", 3)}}),
              prefix + "the path contains a NUL character");
}

TEST_F(PathService, NamesWhatIsMissingOrUnknown) {
    ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedVariable home("HOME", "");
    // "runtime" is a known name that has no place here, so the answer says it is not available and
    // does not blame the argument.
    EXPECT_EQ(answer("resolve_directory", {{"directory", "runtime"}}),
              "error: the runtime directory is not available on this system");
    EXPECT_EQ(answer("resolve_directory", {{"directory", "appCache"}, {"path", "x"}}),
              "error: the appCache directory is not available on this system");
    // Names are matched exactly, so "Downloads" is unknown although "download" is listed. The
    // message spells out the whole list in order, so a directory that is added or renamed has to
    // be changed here too.
    EXPECT_EQ(answer("resolve_directory", {{"directory", "Downloads"}}),
              "error: invalid args `directory` for command `resolve_directory`: unknown directory string "
              "\"Downloads\", expected one of config, data, localData, cache, state, runtime, home, desktop, "
              "document, download, picture, audio, video, template, publicShare, temp, appConfig, appData, "
              "appLocalData, appCache, appLog");
}

}  // namespace
}  // namespace zarn::app
