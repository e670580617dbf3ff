// Where a download's bytes go: a hidden partial file in the download folder,
// then the real name, or a numbered one, never over an existing file, and
// nothing left behind when it is discarded. On the real file system, in a
// fresh folder per test.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/core/download_file.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

class DownloadFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the path has to be a writable string,
        // and afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "zarn-download-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The temporary stream closes at the end of the statement, so the content is written out
    // before the next step looks at the file.
    static void write(const std::string& path, const std::string& content) { std::ofstream(path) << content; }
    static std::string read(const std::string& path) {
        // A file that cannot be opened reads as "", so comparing with expected content that is not
        // empty also proves that the file exists.
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Hidden files are listed too, so a leftover partial file shows up in the comparisons.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_)) found.insert(entry.path().filename().string());
        return found;
    }
    std::string folder_;
};

TEST_F(DownloadFile, APartialFileIsHiddenAndNew) {
    auto first = create_partial_download(folder_, "articles.csv");
    // The same name is requested while the first partial file still exists, as with two downloads
    // running at once.
    auto second = create_partial_download(folder_, "articles.csv");
    ASSERT_TRUE(first) << first.error().message;
    ASSERT_TRUE(second) << second.error().message;
    EXPECT_NE(*first, *second);
    for (const auto& path : {*first, *second}) {
        const std::string name = fs::path(path).filename().string();
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder_));
        EXPECT_TRUE(name.starts_with(".articles.csv.")) << name;
        EXPECT_TRUE(name.ends_with(".part")) << name;
        EXPECT_EQ(fs::file_size(path), 0u);
    }
}

TEST_F(DownloadFile, AMissingFolderIsCreated) {
    // Two levels are missing here, so creating only the last one would not be enough.
    const std::string folder = folder_ + "/Downloads/new";
    auto partial = create_partial_download(folder, "a.txt");
    ASSERT_TRUE(partial) << partial.error().message;
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(DownloadFile, AFolderThatCannotBeMadeIsAClearError) {
    // A regular file where a folder is needed makes the creation fail whatever rights the test
    // runs with.
    write(folder_ + "/file", "not a folder");
    auto partial = create_partial_download(folder_ + "/file/Downloads", "a.txt");
    ASSERT_FALSE(partial);
    EXPECT_NE(partial.error().message.find(folder_ + "/file"), std::string::npos) << partial.error().message;
}

TEST_F(DownloadFile, ExistingFilesAreNeverReplaced) {
    write(folder_ + "/articles.csv", "the user's own");
    std::vector<std::string> placed;
    // In the first round articles.csv is taken, so the download becomes "articles (1).csv"; in the
    // second that is taken too, which leads to "articles (2).csv". The number goes before the
    // extension.
    for (const char* content : {"first download", "second download"}) {
        auto partial = create_partial_download(folder_, "articles.csv");
        ASSERT_TRUE(partial);
        write(*partial, content);
        auto path = place_download(*partial, folder_, "articles.csv");
        ASSERT_TRUE(path) << path.error().message;
        placed.push_back(*path);
    }
    EXPECT_EQ(placed, (std::vector<std::string>{folder_ + "/articles (1).csv", folder_ + "/articles (2).csv"}));
    EXPECT_EQ(read(folder_ + "/articles.csv"), "the user's own");
    EXPECT_EQ(read(placed[0]), "first download");
    EXPECT_EQ(read(placed[1]), "second download");
    // Comparing the full set also shows that placing a download removes its partial name.
    EXPECT_EQ(names(), (std::set<std::string>{"articles.csv", "articles (1).csv", "articles (2).csv"}));
}

TEST_F(DownloadFile, AFolderOfThatNameIsNotReplacedEither) {
    // A folder occupies the name just as a file does; without an extension the number simply goes
    // at the end.
    fs::create_directory(folder_ + "/report");
    auto partial = create_partial_download(folder_, "report");
    ASSERT_TRUE(partial);
    auto path = place_download(*partial, folder_, "report");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder_ + "/report (1)");
    EXPECT_TRUE(fs::is_directory(folder_ + "/report"));
}

TEST_F(DownloadFile, ConcurrentDownloadsOfOneNameGetOneNameEach) {
    constexpr std::size_t kDownloads = 8;
    std::vector<std::string> partials;
    for (std::size_t i = 0; i < kDownloads; ++i) {
        auto partial = create_partial_download(folder_, "same.txt");
        ASSERT_TRUE(partial);
        // Each file holds its own index, so a mix-up or an overwrite can be traced to a download
        // later.
        write(*partial, std::to_string(i));
        partials.push_back(*partial);
    }
    std::vector<std::string> placed(kDownloads);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < kDownloads; ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // only its own element of `placed`, so no lock is needed.
        threads.emplace_back([&, i] {
            auto path = place_download(partials[i], folder_, "same.txt");
            // A failed placement leaves an empty string here, which the content check after the
            // join then reports.
            if (path) placed[i] = *path;
        });
    }
    for (auto& thread : threads) thread.join();
    // Two threads given the same name would collapse into one entry, leaving fewer than 8.
    const std::set<std::string> distinct(placed.begin(), placed.end());
    EXPECT_EQ(distinct.size(), kDownloads);
    EXPECT_EQ(names().size(), kDownloads) << "no partial file is left";
    for (std::size_t i = 0; i < kDownloads; ++i) EXPECT_EQ(read(placed[i]), std::to_string(i));
}

TEST_F(DownloadFile, APlacementThatFailsLeavesThePartialFile) {
    auto partial = create_partial_download(folder_, "a.txt");
    ASSERT_TRUE(partial);
    // Unlike create_partial_download, placing does not create a missing folder, which makes this a
    // simple way to force a failure.
    auto path = place_download(*partial, folder_ + "/missing", "a.txt");
    ASSERT_FALSE(path);
    EXPECT_NE(path.error().message.find("missing/a.txt"), std::string::npos) << path.error().message;
    // The downloaded bytes survive the failure, so the caller still has the file to place
    // elsewhere or discard.
    EXPECT_TRUE(fs::exists(*partial));
}

TEST_F(DownloadFile, DiscardingLeavesNothing) {
    auto partial = create_partial_download(folder_, "a.txt");
    ASSERT_TRUE(partial);
    write(*partial, "half");
    EXPECT_TRUE(discard_partial_download(*partial));
    EXPECT_TRUE(names().empty());
    // Discarding can therefore be repeated without first checking whether the file is still there.
    EXPECT_TRUE(discard_partial_download(*partial)) << "already gone is no failure";
}

}  // namespace
}  // namespace zarn
