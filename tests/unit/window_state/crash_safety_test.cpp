// The state file survives a writer killed at any moment: a child process
// replaces the file over and over with changing content while the parent
// kills it at random times; after every kill the file is either not there
// yet or a whole file the strict reader accepts.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

TEST(WindowStateCrashSafety, AKilledWriterLeavesEitherNoFileOrAWholeOne) {
    testing::TempDir dir;
    const std::string path = dir.path() + "/.window-state.json";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 3000);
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
