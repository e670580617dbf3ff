// The services' task runner: tasks from any thread run once each, off the
// submitting thread, in the order each thread submitted them; destruction
// runs what was submitted before it; a task that throws leaves the runner
// working. The sanitizer builds run this under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "shell/app/task_runner.h"

namespace zarn::app {
namespace {

// What the tasks did, in the order they did it; any thread may record.
class Journal {
public:
    void record(int submitter, int sequence) {
        std::lock_guard lock(mutex_);
        entries_.push_back({submitter, sequence, std::this_thread::get_id()});
    }
    struct Entry {
        int submitter;
        int sequence;
        std::thread::id thread;
    };
    std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

TEST(TaskRunner, RunsTasksFromManyThreadsOnceEachInEachThreadsOrder) {
    constexpr int kSubmitters = 4;
    constexpr int kTasksEach = 200;
    Journal journal;
    {
        TaskRunner runner;
        std::vector<std::thread> submitters;
        for (int submitter = 0; submitter < kSubmitters; ++submitter) {
            submitters.emplace_back([&runner, &journal, submitter] {
                for (int sequence = 0; sequence < kTasksEach; ++sequence) {
                    runner.submit([&journal, submitter, sequence] { journal.record(submitter, sequence); });
                }
            });
        }
        for (auto& thread : submitters) thread.join();
    }  // the runner finishes what it was given, then joins

    auto entries = journal.entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kSubmitters * kTasksEach));
    std::map<int, int> next_expected;
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.sequence, next_expected[entry.submitter]++) << "submitter " << entry.submitter;
        EXPECT_NE(entry.thread, std::this_thread::get_id());
        EXPECT_EQ(entry.thread, entries.front().thread) << "one worker runs them all";
    }
}

TEST(TaskRunner, KeepsWorkingAfterATaskThrows) {
    Journal journal;
    {
        TaskRunner runner;
        runner.submit([] { throw std::runtime_error("task failed on purpose"); });
        runner.submit([] { throw 7; });
        runner.submit([&journal] { journal.record(0, 0); });
    }
    EXPECT_EQ(journal.entries().size(), 1u);
}

}  // namespace
}  // namespace zarn::app
