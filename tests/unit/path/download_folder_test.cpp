// Where downloads are saved: the download folder that user-dirs.dirs names,
// else the home folder, else nowhere.

#include <gtest/gtest.h>

#include <string>

#include "shell/app/paths/download_folder.h"
#include "tests/support/fake_directory_environment.h"

namespace zarn::app::paths {
namespace {

using FakeEnvironment = testing::FakeDirectoryEnvironment;

// Each case builds a fake environment from its variables and then its files by path, so neither
// the real HOME nor a real user-dirs.dirs decides the answer.
TEST(DownloadFolder, FollowsUserDirsElseHome) {
    struct Case {
        const char* what;
        FakeEnvironment environment;
        std::string expected;
    };
    // With HOME=/home/ada, "$HOME/Fetched" expands to "/home/ada/Fetched", and "/data/incoming/"
    // loses its trailing slash. "Downloads" is relative, so it is dropped and the answer falls
    // back to home. A HOME of "home/ada" is relative too, which leaves the empty string, the
    // answer for nowhere.
    const Case cases[] = {
        {"the configured download folder",
         {{{"HOME", "/home/ada"}}, {{"/home/ada/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n"}}},
         "/home/ada/Fetched"},
        {"a download folder outside home, under a custom config home",
         {{{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/cfg"}},
          {{"/cfg/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"/data/incoming/\"\n"}}},
         "/data/incoming"},
        {"no user-dirs.dirs: the home folder", {{{"HOME", "/home/ada"}}, {}}, "/home/ada"},
        {"user-dirs.dirs without a download folder",
         {{{"HOME", "/home/ada"}}, {{"/home/ada/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n"}}},
         "/home/ada"},
        {"a relative download folder is ignored",
         {{{"HOME", "/home/ada"}}, {{"/home/ada/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"Downloads\"\n"}}},
         "/home/ada"},
        {"no home at all", {{}, {}}, ""},
        {"a relative home counts as none", {{{"HOME", "home/ada"}}, {}}, ""},
    };
    // All cases fail on this same line, so the case's text is streamed to tell which one it was.
    for (const auto& c : cases) EXPECT_EQ(download_folder(c.environment.view()), c.expected) << c.what;
}

}  // namespace
}  // namespace zarn::app::paths
