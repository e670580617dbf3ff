// The state file survives a writer killed at any moment: a child process
// replaces the file over and over with changing content while the parent
// kills it at random times; after every kill the file is either not there
// yet or a whole file the strict reader accepts.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "services/window_state/file/state_file_format.h"
#include "shell/core/file_io.h"
#include "tests/unit/window_state/temp_dir.h"

namespace zarn::services {
namespace {

// Many labels make the file large enough that a torn write would show.
SnapshotRecords records_for(int round) {
    SnapshotRecords records;
    for (int window = 0; window < 40; ++window) {
        const auto n = static_cast<std::uint32_t>(round * 100 + window);
        records["window-" + std::to_string(window)] =
            WindowSnapshot{n, n + 1, -round, window, round, -window, round % 2 == 0, true, window % 3 == 0, false};
    }
    return records;
}

[[noreturn]] void keep_saving(const std::string& path) {
    for (int round = 0; round < 2000; ++round) {
        if (!replace_file_atomically(path, write_state_file(records_for(round))).ok()) ::_exit(2);
    }
    ::_exit(0);
}

// How long a writer takes from its fork to the end of its first save, here
// and now: flushes to disk, and the sanitizers, make that anything from well
// under a millisecond to tens of them.
std::chrono::microseconds first_save_time(const std::string& path) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(replace_file_atomically(path, write_state_file(records_for(0))).ok() ? 0 : 2);
    int status = 0;
    ::waitpid(child, &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
}

TEST(WindowStateCrashSafety, AKilledWriterLeavesEitherNoFileOrAWholeOne) {
    testing::TempDir dir;
    const std::string path = dir.path() + "/.window-state.json";
    // Kills land from before the first save ends to well into the later
    // ones, however fast this machine's disk is.
    const auto save_time = first_save_time(dir.path() + "/.measure.json");
    const auto latest = std::max<std::chrono::microseconds::rep>(3000, 3 * save_time.count());
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::chrono::microseconds::rep> delay_us(0, latest);
    int kills = 0;
    int files_seen = 0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) keep_saving(path);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++kills;
        else ASSERT_EQ(WEXITSTATUS(status), 0) << "the writer failed";

        auto content = read_whole_file(path);
        if (!content) continue;  // not written yet
        ++files_seen;
        auto records = parse_state_file(*content);
        ASSERT_TRUE(records.ok()) << "iteration " << iteration << ": " << records.error().message;
        ASSERT_EQ(records->size(), 40u);
    }
    EXPECT_GT(kills, 0);
    EXPECT_GT(files_seen, 0);
}

}  // namespace
}  // namespace zarn::services
