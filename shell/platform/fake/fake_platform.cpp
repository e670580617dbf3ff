/*
 * Plays a window system in memory: many calls append a line to a log, while failures, monitors and
 * the cursor come from preset fields. run stores the callbacks, reports readiness and drains the
 * task queue, returning once it is empty or an exit was requested. Delayed tasks wait for advance,
 * which moves a simulated clock. The callbacks stay stored after run, so later menu choices still
 * reach them.
 */
#include "shell/platform/fake/fake_platform.h"

#include <algorithm>

namespace zarn::platform {

Result<void> FakePlatform::initialize(AppSettings settings) {
    log_.push_back("initialize " + settings.identifier);
    settings_ = std::move(settings);
    return success();
}

Result<void> FakePlatform::set_menu_bar(const Menu& menu) {
    log_.push_back("set_menu_bar");
    menu_ = menu;
    return success();
}

Result<std::unique_ptr<PlatformWindow>> FakePlatform::create_window(const WindowOptions& options,
                                                                    WindowCallbacks callbacks) {
    // Refused before the log line, so a failed attempt leaves no trace in the log or in windows_.
    if (fail_window_creation_) return make_error("window creation failed");
    log_.push_back("create_window " + options.label);
    const std::string label = options.label;
    // The closure holds its own copy of the label because `options` belongs to the caller; it also
    // captures `this`, so the platform must still exist whenever it runs.
    auto window =
        std::make_unique<FakeWindow>(options, std::move(callbacks), log_, [this, label] { windows_.erase(label); });
    window->use_monitors([this] { return monitors(); });
    // A borrowed pointer: ownership goes to the caller with the return value.
    windows_[options.label] = window.get();
    return std::unique_ptr<PlatformWindow>(std::move(window));
}

Result<std::vector<Monitor>> FakePlatform::monitors() const {
    if (fail_monitors_) return make_error("monitors unavailable");
    return monitors_;
}

Result<void> FakePlatform::launch_default_handler(const std::string& uri) {
    // Logged before the preset failure is checked, so refused launches show up too.
    log_.push_back("launch default handler " + uri);
    if (default_handler_failure_) return make_error(*default_handler_failure_);
    return success();
}

Result<PhysicalPosition> FakePlatform::cursor_position() const {
    if (!cursor_) return make_error("no pointer device");
    return *cursor_;
}

void FakePlatform::choose_menu_item(StandardAction action) {
    choose_menu_item(std::string(standard_action_id(action)));
}

void FakePlatform::choose_menu_item(const std::string& id) {
    log_.push_back("menu " + id);
    if (callbacks_.on_menu) callbacks_.on_menu(id);
}

FakeWindow* FakePlatform::window(const std::string& label) const {
    auto found = windows_.find(label);
    return found == windows_.end() ? nullptr : found->second;
}

int FakePlatform::run(LoopCallbacks callbacks) {
    log_.push_back("run");
    callbacks_ = std::move(callbacks);
    // A handed-over run calls on_forwarded instead of on_ready, runs no tasks and returns 0
    // whatever exit_code_ holds.
    if (hand_over_) {
        log_.push_back("handed over");
        if (callbacks_.on_forwarded) callbacks_.on_forwarded();
        return 0;
    }
    running_ = true;
    if (callbacks_.on_ready) callbacks_.on_ready();
    drain();
    running_ = false;
    log_.push_back("loop ended");
    return exit_code_;
}

void FakePlatform::drain() {
    while (!exit_requested_) {
        std::function<void()> task;
        {
            // The lock is dropped before the task runs, so a task can call post, which takes the
            // same mutex; what it posts runs in this same drain unless an exit is requested.
            std::lock_guard lock(tasks_mutex_);
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void FakePlatform::exit(int code) {
    log_.push_back("exit " + std::to_string(code));
    // Once an exit is recorded, further ones skip the callback but still replace the code.
    if (!exit_requested_ && callbacks_.on_exit_requested) callbacks_.on_exit_requested();
    exit_requested_ = true;
    exit_code_ = code;
}

void FakePlatform::quit() {
    log_.push_back("quit");
    exit(0);
}

void FakePlatform::post(std::function<void()> task) {
    std::lock_guard lock(tasks_mutex_);
    tasks_.push_back(std::move(task));
}

void FakePlatform::post_after(std::chrono::milliseconds delay, std::function<void()> task) {
    // A negative delay counts as zero, yet the task still waits for advance; the running number
    // keeps tasks with equal due times in posting order.
    delayed_.push_back({now_ + std::max(delay, std::chrono::milliseconds(0)), delayed_posted_++, std::move(task)});
}

void FakePlatform::advance(std::chrono::milliseconds duration) {
    const auto end = now_ + duration;
    drain();
    // The earliest task is looked up afresh each round, so one that a task adds within the span
    // also runs. With tasks due at 10 and 30 ms, advancing from 0 by 20 runs the first at 10 and
    // stops the clock at 20.
    for (;;) {
        auto next = std::min_element(delayed_.begin(), delayed_.end(), [](const auto& a, const auto& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == delayed_.end() || next->due > end) break;
        now_ = next->due;
        // Moved out and erased before the call, since the task may itself call post_after and
        // change delayed_, which could invalidate `next`.
        auto task = std::move(next->task);
        delayed_.erase(next);
        task();
        drain();
    }
    now_ = end;
}

std::optional<std::chrono::milliseconds> FakePlatform::next_delay() const {
    if (delayed_.empty()) return std::nullopt;
    auto due = std::min_element(delayed_.begin(), delayed_.end(), [](const auto& a, const auto& b) {
                   return a.due < b.due;
               })->due;
    return due - now_;
}

}  // namespace zarn::platform
