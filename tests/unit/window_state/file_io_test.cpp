// Reading and replacing the state file on a real file system: whole
// replacement, directory and file modes under the umask, and failures that
// keep the old file and leave no temporary file behind.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/core/file_io.h"
#include "tests/unit/window_state/file_size_limit.h"
#include "tests/unit/window_state/temp_dir.h"

namespace zarn::services {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempDir;

// Returns the permission bits together with setuid, setgid and sticky, without the file type: a
// regular file's 0100644 becomes 0644. A failed stat gives 0, which equals none of the modes
// expected here, so a missing path fails the comparison.
mode_t mode_of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Sets the process umask for one test and puts the old one back.
class ScopedUmask {
public:
    // umask() sets the new mask and returns the previous one in a single call, which is the only
    // way it reports the old value.
    explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(saved_); }
    // The mask belongs to the whole process, and a copy would put the old one back a second time,
    // possibly over a mask set since.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t saved_;
};

TEST(StateFileIo, ReplacesTheWholeContentAndReadsItBack) {
    TempDir dir;
    const std::string path = dir.path() + "/state.json";
    const std::string large(100'000, 'x');  // more than one read buffer
    // The order matters: the short text follows a longer one, so a write that reused the old file
    // without cutting it would leave a visible tail.
    for (const std::string& content : {std::string("first, the longer text"), std::string("second"), large}) {
        ASSERT_TRUE(replace_file_atomically(path, content).ok());
        auto read = read_whole_file(path);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(*read, content);
    }
    // Checked after three replacements, so a temporary file left behind by any of them would show
    // up in the listing.
    EXPECT_THAT(TempDir::entries(dir.path()), ElementsAre("state.json"));
}

TEST(StateFileIo, MissingFileIsAnErrorWithTheSystemsMessage) {
    TempDir dir;
    auto read = read_whole_file(dir.path() + "/absent.json");
    ASSERT_FALSE(read.ok());
    EXPECT_THAT(read.error().message, HasSubstr("No such file or directory"));
}

// The expected modes are 0777 for directories and 0666 for files with the umask's bits removed.
// With 022 that gives 0755 and 0644, with 077 it gives 0700 and 0600, and with 002 it gives 0775
// and 0664.
TEST(StateFileIo, DirectoriesAndFileGetTheDefaultModesNarrowedByTheUmask) {
    struct Case {
        mode_t umask;
        mode_t directory_mode;
        mode_t file_mode;
    };
    for (const Case& c : {Case{022, 0755, 0644}, Case{077, 0700, 0600}, Case{002, 0775, 0664}}) {
        TempDir dir;
        // Declared after the TempDir, so it is destroyed first and the old mask is back before the
        // directory is cleaned up.
        ScopedUmask mask(c.umask);
        const std::string nested = dir.path() + "/a/b/c";
        ASSERT_TRUE(create_directories(nested).ok());
        ASSERT_TRUE(create_directories(nested).ok()) << "an existing directory is fine";
        ASSERT_TRUE(replace_file_atomically(nested + "/state.json", "{}").ok());
        // The outermost and the innermost directory are both checked, since the levels created on
        // the way must get the same mode as the last one.
        EXPECT_EQ(mode_of(dir.path() + "/a"), c.directory_mode) << std::oct << c.umask;
        EXPECT_EQ(mode_of(nested), c.directory_mode) << std::oct << c.umask;
        EXPECT_EQ(mode_of(nested + "/state.json"), c.file_mode) << std::oct << c.umask;
    }
}

TEST(StateFileIo, DirectoryUnderARegularFileCannotBeCreated) {
    TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the next call runs into it.
    std::ofstream(dir.path() + "/plain") << "not a directory";
    auto made = create_directories(dir.path() + "/plain/app");
    ASSERT_FALSE(made.ok());
    EXPECT_THAT(made.error().message, HasSubstr("/plain/app"));
}

TEST(StateFileIo, FailedReplacementKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.path() + "/state.json";
    ASSERT_TRUE(replace_file_atomically(path, "old").ok());
    {
        // The limit lasts only for this block. 4096 bytes exceed its 16, so the write fails
        // partway, and the limit must be gone before the second half of the test replaces
        // anything, or that failure could come from the wrong step.
        testing::FileSizeLimit limit(16);
        auto replaced = replace_file_atomically(path, std::string(4096, 'n'));
        ASSERT_FALSE(replaced.ok());
        EXPECT_THAT(replaced.error().message, HasSubstr("File too large"));
    }
    EXPECT_EQ(read_whole_file(path).value(), "old");
    EXPECT_THAT(TempDir::entries(dir.path()), ElementsAre("state.json"));

    // A directory where the file should be: the rename fails, the
    // directory and what it holds stay.
    const std::string occupied = dir.path() + "/occupied";
    std::filesystem::create_directories(occupied + "/inside");
    auto replaced = replace_file_atomically(occupied, "new");
    ASSERT_FALSE(replaced.ok());
    // Naming the rename shows that the new content had already been written by then. A temporary
    // file therefore existed, and the listing that follows proves it was removed.
    EXPECT_THAT(replaced.error().message, HasSubstr("rename"));
    EXPECT_THAT(TempDir::entries(dir.path()), ElementsAre("occupied", "state.json"));
    EXPECT_THAT(TempDir::entries(occupied), ElementsAre("inside"));
}

// Replacing a file does not create its parent directory; a caller has to run create_directories()
// first. The empty listing shows that the failed attempt made neither the directory nor a stray
// file.
TEST(StateFileIo, MissingDirectoryIsAnErrorAndCreatesNothing) {
    TempDir dir;
    auto replaced = replace_file_atomically(dir.path() + "/missing/state.json", "{}");
    ASSERT_FALSE(replaced.ok());
    EXPECT_THAT(replaced.error().message, HasSubstr("No such file or directory"));
    EXPECT_TRUE(TempDir::entries(dir.path()).empty());
}

}  // namespace
}  // namespace zarn::services
