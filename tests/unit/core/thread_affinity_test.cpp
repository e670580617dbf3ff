// The one main-thread check that the app core and the GTK backend share:
// silent on the owner thread, a stop with the caller's name anywhere else.

#include <gtest/gtest.h>

#include <thread>

#include "shell/core/thread_affinity.h"

namespace zarn {
namespace {

// Runs `body` on a thread of its own and waits for it.
template <class Body>
void on_other_thread(Body body) {
    std::thread thread(body);
    thread.join();
}

TEST(ThreadAffinity, TheCreatingThreadPassesTheCheck) {
    ThreadAffinity affinity;
    EXPECT_TRUE(affinity.is_current());
    affinity.check("ThreadAffinityTest");  // returns: no stop
}

TEST(ThreadAffinity, AnotherThreadIsNotTheOwner) {
    ThreadAffinity affinity;
    bool current_there = true;
    on_other_thread([&] { current_there = affinity.is_current(); });
    EXPECT_FALSE(current_there);
}

TEST(ThreadAffinity, RebindingMovesTheOwnershipToTheCallingThread) {
    ThreadAffinity affinity;
    bool current_there = false;
    on_other_thread([&] {
        affinity.rebind_to_current();
        current_there = affinity.is_current();
    });
    EXPECT_TRUE(current_there);
    EXPECT_FALSE(affinity.is_current());
}

TEST(ThreadAffinityDeathTest, ACheckOffTheOwnerThreadStopsAndNamesTheCaller) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ThreadAffinity affinity;
    EXPECT_DEATH(on_other_thread([&] { affinity.check("Window::native"); }),
                 "Window::native called off the main thread");
}

}  // namespace
}  // namespace zarn
