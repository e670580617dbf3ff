// The detached start: the program runs in a session of its own with its
// standard streams on /dev/null, the intermediate child is reaped before
// start_detached returns (no zombie, no child left at all), and a program
// that cannot run is reported with the system's reason.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "services/opener/detached_process.h"

namespace zarn::services::opener {
namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zarn-detached-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Waits (bounded) until `file` holds a line "done".
std::string wait_for_report(const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("done\n") != std::string::npos || std::chrono::steady_clock::now() >= deadline)
            return text.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(StartDetached, TheProgramRunsInItsOwnSessionWithNullStreams) {
    TempFolder folder;
    const std::string report = folder.path() + "/report";
    // The probe reports what it finds about itself on descriptor 3, then
    // "done"; its standard streams stay as it got them.
    const std::string probe = R"sh(
        exec 3>"$2"
        read -r _ _ _ ppid pgrp session _ < /proc/$$/stat
        echo "leader $([ "$session" = $$ ] && echo yes || echo no)" >&3
        echo "group $([ "$pgrp" = $$ ] && echo yes || echo no)" >&3
        echo "parent-is-us $([ "$ppid" = "$1" ] && echo yes || echo no)" >&3
        for fd in 0 1 2; do echo "fd$fd $(readlink /proc/$$/fd/$fd)" >&3; done
        echo "args $#" >&3
        echo done >&3)sh";
    const std::vector<std::string> argv = {"/bin/bash", "-c",        probe,  "probe", std::to_string(::getpid()),
                                           report,      "two words", "$(id)"};
    ASSERT_TRUE(start_detached(argv));

    // Nothing of ours is left to reap: the intermediate child is gone and
    // the program is not our child.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    const std::string text = wait_for_report(report);
    EXPECT_NE(text.find("leader yes\n"), std::string::npos) << text;
    EXPECT_NE(text.find("group yes\n"), std::string::npos) << text;
    EXPECT_NE(text.find("parent-is-us no\n"), std::string::npos) << text;
    EXPECT_NE(text.find("fd0 /dev/null\nfd1 /dev/null\nfd2 /dev/null\n"), std::string::npos) << text;
    EXPECT_NE(text.find("args 4\n"), std::string::npos) << text;
}

TEST(StartDetached, AProgramThatCannotRunIsReportedWithTheSystemsReason) {
    TempFolder folder;
    const std::string plain_file = folder.path() + "/plain";
    { std::ofstream(plain_file) << "not a program\n"; }
    const struct {
        const char* what;
        std::vector<std::string> argv;
        std::string reason;
    } cases[] = {
        {"no such file", {folder.path() + "/missing", "x"}, "No such file or directory"},
        {"not executable", {plain_file, "x"}, "Permission denied"},
        {"a folder", {folder.path(), "x"}, "Permission denied"},
        {"no argument vector", {}, "Invalid argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto started = start_detached(c.argv);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().message, c.reason);
        errno = 0;
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    }
}

}  // namespace
}  // namespace zarn::services::opener
