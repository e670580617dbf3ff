// The backend's default-handler launch, through GIO with the desktop's own
// registry of scheme handlers: a private data and configuration folder
// registers a recording handler for a test scheme, as a desktop registers a
// browser for https. Its own executable: GIO reads the folders once, at its
// first use.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "shell/platform/gtk/gtk_default_handler.h"

namespace zarn::platform::gtk {
namespace {

namespace fs = std::filesystem;

// Runs a real launch from end to end. The suite's set-up writes a shell script, a desktop entry
// that starts it and a mimeapps.list that makes it the scheme's default, then points the XDG
// folders at them; this has to happen before the first launch in the process. The launch starts
// the script as another process, which appends its first argument to opened.log, and the test
// reads that file back. A log that does not exist yet reads as an empty string, which the waiting
// loop takes as "not opened so far".
std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DefaultHandler : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps the folders of two runs at the same time apart.
        root_ = new fs::path(fs::temp_directory_path() / ("zarn-default-handler-" + std::to_string(::getpid())));
        const fs::path data = *root_ / "data";
        const fs::path config = *root_ / "config";
        fs::create_directories(data / "applications");
        fs::create_directories(config);
        const fs::path handler = *root_ / "handler.sh";
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before anything runs it.
        std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" << (*root_ / "opened.log").string() << "'\n";
        // A newly created file has no execute bit, and the desktop entry's Exec names the script
        // itself, not a shell.
        fs::permissions(handler, fs::perms::owner_all);
        std::ofstream(data / "applications" / "zarn-test-handler.desktop")
            << "[Desktop Entry]\nType=Application\nName=Zarn test handler\nExec=" << handler.string()
            << " %u\nMimeType=x-scheme-handler/zarntest;\nNoDisplay=true\n";
        std::ofstream(config / "mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/zarntest=zarn-test-handler.desktop\n";
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    static void TearDownTestSuite() {
        // With an error code, a failed removal does not throw out of the tear-down.
        std::error_code ignored;
        fs::remove_all(*root_, ignored);
        delete root_;
    }

    static std::string opened() { return read_file(*root_ / "opened.log"); }

    static fs::path* root_;
};

fs::path* DefaultHandler::root_ = nullptr;

TEST_F(DefaultHandler, TheSchemesHandlerGetsTheAddress) {
    ASSERT_TRUE(launch_default_handler("zarntest:story?id=7&x=a%20b"));
    // The script may write after the launch has returned, so the test looks every 20 ms; after 10
    // seconds it stops and the comparison below fails on an empty text.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (opened().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(opened(), "zarntest:story?id=7&x=a%20b\n");
}

TEST_F(DefaultHandler, ASchemeNothingHandlesIsAnErrorWithTheReason) {
    auto launched = launch_default_handler("zarn-nothing-handles-this:x");
    ASSERT_FALSE(launched);
    EXPECT_NE(launched.error().message.find("zarn-nothing-handles-this"), std::string::npos)
        << launched.error().message;
}

}  // namespace
}  // namespace zarn::platform::gtk
