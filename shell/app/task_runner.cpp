#include "shell/app/task_runner.h"

#include <cstdio>
#include <exception>

namespace zarn::app {

TaskRunner::TaskRunner() : worker_([this] { work(); }) {}

TaskRunner::~TaskRunner() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void TaskRunner::submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void TaskRunner::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping, and nothing left to do
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // A task answers its own failures; one that throws anyway must not
        // end the worker (and with it the process).
        try {
            task();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "task runner: a task failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "task runner: a task failed\n");
        }
    }
}

}  // namespace zarn::app
