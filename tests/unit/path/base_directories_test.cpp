// Where the named directories are, from an environment the test sets: the
// XDG variables and their defaults under $HOME, the user's named folders in
// user-dirs.dirs, $TMPDIR, the application's own folders, and the error for
// a directory the environment does not give.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "shell/app/paths/base_directories.h"
#include "shell/app/paths/user_dirs_file.h"
#include "tests/support/fake_directory_environment.h"

namespace zarn::app::paths {
namespace {

constexpr const char* kIdentifier = "to.zarn.test";

// Variables and files held in maps.
using FakeEnvironment = testing::FakeDirectoryEnvironment;

// Turns the lookup of a name and the search for its path into one string. Each kind of failure has
// its own prefix, so a misspelt name in a test cannot be mistaken for a directory the environment
// lacks.
std::string located(const FakeEnvironment& environment, std::string_view name) {
    auto directory = base_directory_named(name);
    if (!directory) return "no such name in the table: " + std::string(name);
    auto path = locate_base_directory(*directory, environment.view(), kIdentifier);
    return path ? *path : "error: " + path.error().message;
}

TEST(BaseDirectories, DefaultToTheXdgFoldersUnderHome) {
    FakeEnvironment environment{{{"HOME", "/home/ada"}}, {}};
    // No user-dirs.dirs exists here, yet "desktop" still has a default under HOME. "temp" is the
    // one entry that does not depend on HOME, and "appLog" adds "logs" below the application's
    // folder in the state directory.
    const std::map<std::string, std::string> expected = {
        {"home", "/home/ada"},
        {"config", "/home/ada/.config"},
        {"data", "/home/ada/.local/share"},
        {"localData", "/home/ada/.local/share"},
        {"cache", "/home/ada/.cache"},
        {"state", "/home/ada/.local/state"},
        {"desktop", "/home/ada/Desktop"},
        {"temp", "/tmp"},
        {"appConfig", "/home/ada/.config/to.zarn.test"},
        {"appData", "/home/ada/.local/share/to.zarn.test"},
        {"appLocalData", "/home/ada/.local/share/to.zarn.test"},
        {"appCache", "/home/ada/.cache/to.zarn.test"},
        {"appLog", "/home/ada/.local/state/to.zarn.test/logs"},
    };
    for (const auto& [name, path] : expected) EXPECT_EQ(located(environment, name), path) << name;
}

TEST(BaseDirectories, FollowTheXdgVariablesAndIgnoreRelativeOnes) {
    // The values are untidy on purpose: "/cfg/" must lose its last slash and "/d//ata" its doubled
    // one, while "relative/cache" must be passed over for the default under HOME.
    FakeEnvironment environment{{{"HOME", "/home/ada"},
                                 {"XDG_CONFIG_HOME", "/cfg/"},
                                 {"XDG_DATA_HOME", "/d//ata"},
                                 {"XDG_CACHE_HOME", "relative/cache"},
                                 {"XDG_STATE_HOME", "/st"},
                                 {"XDG_RUNTIME_DIR", "/run/user/1000"},
                                 {"TMPDIR", "/var/tmp/"}},
                                {}};
    const std::map<std::string, std::string> expected = {
        {"config", "/cfg"},
        {"appConfig", "/cfg/to.zarn.test"},
        {"data", "/d/ata"},
        {"appData", "/d/ata/to.zarn.test"},
        {"cache", "/home/ada/.cache"},
        {"appLog", "/st/to.zarn.test/logs"},
        {"runtime", "/run/user/1000"},
        {"temp", "/var/tmp"},
    };
    for (const auto& [name, path] : expected) EXPECT_EQ(located(environment, name), path) << name;
}

// Tries every folder with every value, fifteen lookups in all, so that no folder can follow a
// different rule from the others.
TEST(BaseDirectories, TheApplicationsFoldersTakeOnlyAnAbsoluteVariable) {
    struct Folder {
        const char* name;
        const char* variable;
        const char* default_path;
    };
    const Folder folders[] = {
        {"appConfig", "XDG_CONFIG_HOME", "/home/ada/.config/to.zarn.test"},
        {"appData", "XDG_DATA_HOME", "/home/ada/.local/share/to.zarn.test"},
        {"appCache", "XDG_CACHE_HOME", "/home/ada/.cache/to.zarn.test"},
    };
    struct Value {
        const char* what;
        // Optional, because an unset variable and one set to "" are separate cases, though both
        // must lead to the default.
        std::optional<std::string> value;
        bool used;
    };
    const Value values[] = {
        {"unset", std::nullopt, false},  {"empty", "", false},
        {"relative", "here/xdg", false}, {"dot-relative", "./xdg", false},
        {"absolute", "/srv/xdg/", true},
    };
    for (const auto& folder : folders) {
        for (const auto& value : values) {
            FakeEnvironment environment{{{"HOME", "/home/ada"}}, {}};
            // Indexing the map would create the entry, so it is done only when there is a value;
            // otherwise the variable stays truly unset.
            if (value.value) environment.variables[folder.variable] = *value.value;
            // An absolute value gives the same path for all three folders, "/srv/xdg/" joined with
            // the identifier. The defaults differ, so a fallback to the wrong one would show.
            const std::string expected = value.used ? "/srv/xdg/to.zarn.test" : folder.default_path;
            EXPECT_EQ(located(environment, folder.name), expected) << folder.variable << " " << value.what;
        }
    }
}

TEST(BaseDirectories, ReadTheUsersNamedFoldersFromTheConfigDirectory) {
    // The file is placed under XDG_CONFIG_HOME and not under /home/ada/.config, so these lookups
    // succeed only if the configuration directory is worked out first. "$HOME/Docs/" loses its
    // last slash, and "/data/downloads" is taken as it stands.
    FakeEnvironment environment{{{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/cfg"}},
                                {{"/cfg/user-dirs.dirs",
                                  "# written by the desktop\n"
                                  "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n"
                                  "XDG_DOWNLOAD_DIR=\"/data/downloads\"\n"
                                  "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                  "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
                                  "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                                  "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n"
                                  "XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n"}}};
    // Directory names do not always match the file's keys: MUSIC is "audio", DOCUMENTS is
    // "document" and PICTURES is "picture".
    const std::map<std::string, std::string> expected = {
        {"desktop", "/home/ada/Schreibtisch"}, {"document", "/home/ada/Docs"},      {"download", "/data/downloads"},
        {"audio", "/home/ada/Music"},          {"picture", "/home/ada/Pictures"},   {"video", "/home/ada/Videos"},
        {"template", "/home/ada/Templates"},   {"publicShare", "/home/ada/Public"},
    };
    for (const auto& [name, path] : expected) EXPECT_EQ(located(environment, name), path) << name;
}

TEST(BaseDirectories, ADirectoryTheEnvironmentDoesNotGiveIsNotAvailable) {
    FakeEnvironment no_home;  // nothing set, no files
    FakeEnvironment home_only{{{"HOME", "/home/ada"}}, {}};
    // The message carries the requested name, so each lookup is checked against its own text.
    const auto not_available = [](const std::string& name) {
        return "error: the " + name + " directory is not available on this system";
    };
    // Without HOME even the directories that have defaults fail, since those defaults are built on
    // it.
    for (const char* name : {"home", "config", "appConfig", "cache", "desktop", "runtime", "download"})
        EXPECT_EQ(located(no_home, name), not_available(name)) << name;
    // With HOME alone these still fail: "runtime" comes only from its variable, and the named
    // folders other than "desktop" get no guessed default when user-dirs.dirs is absent.
    for (const char* name : {"runtime", "document", "download", "picture", "publicShare"})
        EXPECT_EQ(located(home_only, name), not_available(name)) << name;
    // The fallback for "temp" is a fixed path, so it works in an empty environment.
    EXPECT_EQ(located(no_home, "temp"), "/tmp");
}

TEST(BaseDirectories, NamesAreExactAndListed) {
    // Names are matched by case and spelling: "Config" and "app_config" are refused although
    // "config" and "appConfig" exist.
    EXPECT_FALSE(base_directory_named("Config"));
    EXPECT_FALSE(base_directory_named("app_config"));
    EXPECT_FALSE(base_directory_named(""));
    // The whole list is compared as one string, so adding, renaming or reordering a directory
    // means changing this text too.
    EXPECT_EQ(base_directory_names(),
              "config, data, localData, cache, state, runtime, home, desktop, document, download, picture, audio, "
              "video, template, publicShare, temp, appConfig, appData, appLocalData, appCache, appLog");
    // Going from name to directory and back must give the same name.
    for (const auto& name : {"config", "publicShare", "appLog"})
        EXPECT_EQ(base_directory_name(*base_directory_named(name)), name);
}

TEST(UserDirsFile, ParsesOnlyWellFormedSettings) {
    // Spaces before the key and around the equals sign are accepted, and so is a bare $HOME. An
    // unclosed quote, a commented line, an empty name between XDG_ and _DIR, and a key without the
    // XDG_ prefix each drop only their own line. DOCUMENTS is set twice and the later value wins,
    // with its trailing slashes removed and no newline needed at the end of the text.
    const std::string text =
        "  XDG_DOWNLOAD_DIR = \"$HOME/Down loads\"\n"
        "XDG_MUSIC_DIR=\"$HOMEMusic\"\n"         // not $HOME followed by a slash
        "XDG_VIDEOS_DIR=\"Videos\"\n"            // relative
        "XDG_PICTURES_DIR=\"$HOME/Pic\\\"s\"\n"  // an escaped quote
        "XDG_TEMPLATES_DIR=\"$HOME/unclosed\n"
        "XDG_PUBLICSHARE_DIR=\"$HOME\"\n"
        "#XDG_DESKTOP_DIR=\"$HOME/commented\"\n"
        "XDG__DIR=\"/nameless\"\n"
        "OTHER_DIR=\"/other\"\n"
        "XDG_DOCUMENTS_DIR=\"/first\"\n"
        "XDG_DOCUMENTS_DIR=\"/second///\"";
    // Keys are stored without XDG_ and _DIR. The escaped quote in PICTURES comes out as a plain
    // one.
    const std::map<std::string, std::string> expected = {
        {"DOWNLOAD", "/h/Down loads"},
        {"PICTURES", "/h/Pic\"s"},
        {"PUBLICSHARE", "/h"},
        {"DOCUMENTS", "/second"},
    };
    EXPECT_EQ(parse_user_dirs(text, "/h"), expected);
    EXPECT_TRUE(parse_user_dirs("", "/h").empty());
    // With an empty home a $HOME setting is dropped; simple substitution would have given
    // "/Music", a wrong but absolute path.
    EXPECT_TRUE(parse_user_dirs("XDG_MUSIC_DIR=\"$HOME/Music\"", "").empty());
}

}  // namespace
}  // namespace zarn::app::paths
