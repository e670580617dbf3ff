#pragma once
// Keeps one window's page on screen when the network or the engine lets it
// down, so the window is never left blank or on the engine's error text:
//
// - a top-level web load that finds no server, or a server whose
//   certificate is not trusted, shows the local offline page instead. That
//   page offers Try Again; on its own it tries again after 2, 4, 8, ...
//   seconds (at most a minute apart) and as soon as the system reports a
//   network. Each attempt replaces the offline page in the history, so Back
//   never returns to it.
// - when the page's process ends, the page that was shown is loaded again.
//   A second end soon after that (before the recovered page has been up for
//   `crash_grace`) shows the offline page with a failure message instead of
//   looping. The program's own pages are simply loaded again, unless they
//   went down again before they had finished loading.
// - when the network process ends, a page of the web is loaded again the
//   same way, with a probation of its own.
//
// Main-thread only, like the window it serves.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/app/recovery/offline_page.h"
#include "shell/platform/platform.h"

namespace zarn::app {

struct RecoverySettings {
    std::string offline_page;  // the offline page's address, without a query
    std::string local_base;    // addresses under this are the program's own pages
    std::chrono::milliseconds first_retry{2000};
    std::chrono::milliseconds longest_retry{60000};
    std::chrono::milliseconds crash_grace{10000};
};

// How long to wait before the automatic attempt that follows `failures`
// failed ones in a row: the first delay, doubled each time, up to the
// longest.
std::chrono::milliseconds retry_delay(const RecoverySettings& settings, int failures);

class PageRecovery {
public:
    PageRecovery(platform::Platform& platform, platform::PlatformWindow& window, RecoverySettings settings);
    ~PageRecovery();
    PageRecovery(const PageRecovery&) = delete;
    PageRecovery& operator=(const PageRecovery&) = delete;

    // What the window reports. on_load_failed answers whether the failure
    // was taken care of here.
    bool on_load_failed(const platform::LoadFailure& failure);
    void on_page_load(const platform::PageLoad& load);
    void on_web_process_exited(platform::WebProcessExit reason);
    // What the system reports for every window.
    void on_network_process_exited();
    void on_network_changed(bool available);

    // Tries the failed address again now, when the offline page is up for
    // a failure that an attempt can mend.
    void retry_now();

private:
    bool is_local(const std::string& address) const;
    bool is_offline_page(const std::string& address) const;
    void show_offline_page(OfflineReason reason);
    void schedule_retry();
    // A restart after a process ended, on probation until the page it
    // brings back has been up for `crash_grace`.
    struct Probation {
        bool active = false;
        std::uint64_t epoch = 0;  // voids the grace of an earlier restart
    };
    void recover_from_crash(Probation& probation);
    void restart_page();
    void start_grace(Probation& probation);
    void cancel_retry();

    platform::Platform& platform_;
    platform::PlatformWindow& window_;
    RecoverySettings settings_;

    std::string committed_;                 // the address of the page on screen
    std::string target_;                    // the address to reach again
    std::optional<OfflineReason> offline_;  // why the offline page is up, while it is
    int failures_ = 0;                      // failed attempts in a row at `target_`
    bool attempting_ = false;               // an attempt at `target_` is under way
    Probation page_process_;
    Probation network_process_;
    bool restart_unfinished_ = false;  // the restarted page has not finished loading yet
    // Delayed tasks hold a weak reference to this with the value it had when
    // they were posted; a change, or the end of this object, voids them.
    std::shared_ptr<std::uint64_t> retry_epoch_;
};

}  // namespace zarn::app
