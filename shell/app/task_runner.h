#pragma once
// A worker thread that runs submitted tasks one after another, off the main
// thread: the place for page commands that may block (starting a process).
// Tasks must not touch windows or web views; they hand results back with
// Platform::post. Any thread may submit. Destruction finishes the tasks
// already submitted, then joins the worker, so a task may use whatever its
// owner keeps alive for the runner's lifetime.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zarn::app {

class TaskRunner {
public:
    TaskRunner();
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    void submit(std::function<void()> task);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once the queue exists
};

}  // namespace zarn::app
