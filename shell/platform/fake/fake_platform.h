#pragma once
// The in-memory backend for unit tests. Deterministic: `run` reports ready,
// then runs posted tasks in order until `exit` is called or nothing is left
// to do. Every backend call is appended to `log()`. Like the real backend,
// `post` may be called from any thread; everything else is for the test's
// own (main) thread.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform/fake/fake_window.h"
#include "shell/platform/platform.h"

namespace zarn::platform {

class FakePlatform : public Platform {
public:
    Result<void> initialize(AppSettings settings) override;
    Result<void> set_menu_bar(const Menu& menu) override;
    Result<std::unique_ptr<PlatformWindow>> create_window(const WindowOptions& options,
                                                          WindowCallbacks callbacks) override;
    Result<std::vector<Monitor>> monitors() const override;
    Result<PhysicalPosition> cursor_position() const override;
    bool places_windows() const override { return places_windows_; }
    bool is_single_instance() const override { return single_instance_; }
    int run(LoopCallbacks callbacks) override;
    void exit(int code) override;
    // Logs "quit"; no page here asks to stay, so it exits with 0.
    void quit() override;
    void post(std::function<void()> task) override;
    void post_after(std::chrono::milliseconds delay, std::function<void()> task) override;
    // Logs "launch default handler <uri>"; fails with the reason set by
    // fail_default_handler, if any.
    Result<void> launch_default_handler(const std::string& uri) override;

    // Test controls and observations.
    std::vector<std::string>& log() { return log_; }
    const AppSettings& settings() const { return settings_; }
    const std::optional<Menu>& menu_bar() const { return menu_; }
    FakeWindow* window(const std::string& label) const;
    std::vector<Monitor>& monitor_list() { return monitors_; }
    void fail_monitors(bool fail) { fail_monitors_ = fail; }
    // Off: a desktop like Wayland's, where the program cannot place windows.
    void set_places_windows(bool places) { places_windows_ = places; }
    // Off: the application found no session bus to register on.
    void set_single_instance(bool single) { single_instance_ = single; }
    // Where the pointer is; nothing: the desktop has no pointer device.
    void set_cursor_position(std::optional<PhysicalPosition> position) { cursor_ = position; }
    void fail_window_creation(bool fail) { fail_window_creation_ = fail; }
    // From now on launch_default_handler fails with `reason`; nothing: it
    // succeeds.
    void fail_default_handler(std::optional<std::string> reason) { default_handler_failure_ = std::move(reason); }
    // From now on `run` finds the application already running elsewhere:
    // it reports on_forwarded, runs no loop and returns 0.
    void hand_over_to_running_instance() { hand_over_ = true; }
    const LoopCallbacks& loop() const { return callbacks_; }
    // The user chose a menu item carrying `action`: reports it as the real
    // backend does, and performs nothing.
    void choose_menu_item(StandardAction action);
    // The user chose the menu bar item with this id (a page's own item).
    void choose_menu_item(const std::string& id);
    // Runs queued tasks now (outside `run`), including tasks they post.
    void drain();
    // Delayed tasks run on a clock of their own that only this moves: every
    // task due within `duration` runs, in the order of its due time, then
    // whatever it posted.
    void advance(std::chrono::milliseconds duration);
    // How long until the next delayed task is due; nothing when none waits.
    std::optional<std::chrono::milliseconds> next_delay() const;

private:
    std::vector<std::string> log_;
    AppSettings settings_;
    std::optional<Menu> menu_;
    std::map<std::string, FakeWindow*> windows_;
    std::vector<Monitor> monitors_{Monitor{"fake-0", {0, 0}, {1920, 1080}, 1.0}};
    bool fail_monitors_ = false;
    bool places_windows_ = true;
    bool single_instance_ = true;
    std::optional<PhysicalPosition> cursor_ = PhysicalPosition{0, 0};
    bool fail_window_creation_ = false;
    std::optional<std::string> default_handler_failure_;
    bool hand_over_ = false;
    LoopCallbacks callbacks_;
    std::mutex tasks_mutex_;
    std::deque<std::function<void()>> tasks_;
    struct DelayedTask {
        std::chrono::milliseconds due;
        std::uint64_t order;  // equal due times run in the order posted
        std::function<void()> task;
    };
    std::vector<DelayedTask> delayed_;
    std::chrono::milliseconds now_{0};
    std::uint64_t delayed_posted_ = 0;
    bool running_ = false;
    bool exit_requested_ = false;
    int exit_code_ = 0;
};

}  // namespace zarn::platform
