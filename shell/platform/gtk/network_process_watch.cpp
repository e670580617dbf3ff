#include "shell/platform/gtk/network_process_watch.h"

#include <glib-unix.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"

namespace zarn::platform::gtk {
namespace {

// The kernel keeps the first 15 bytes of the executable's name.
constexpr std::string_view kNetworkProcessName = "WebKitNetworkPr";

// The parent and command name of a process, from /proc/<pid>/stat.
struct ProcessInfo {
    pid_t parent = 0;
    std::string name;
};

std::optional<ProcessInfo> read_process_info(const std::filesystem::path& stat_file) {
    std::ifstream in(stat_file);
    std::string text;
    if (!std::getline(in, text)) return std::nullopt;
    // "<pid> (<name>) <state> <ppid> ...": the name may hold spaces and
    // parentheses, so it ends at the last ')'.
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    ProcessInfo info;
    info.name = text.substr(open + 1, close - open - 1);
    const auto parent_start = text.find(' ', close + 2);
    if (parent_start == std::string::npos) return std::nullopt;
    info.parent = static_cast<pid_t>(std::strtol(text.c_str() + parent_start + 1, nullptr, 10));
    return info;
}

// Through the system call: Debian 12's C library declares pidfd_open
// without C linkage for C++.
int open_pidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

std::optional<pid_t> find_network_process() {
    const pid_t self = getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        auto info = read_process_info(entry.path() / "stat");
        if (info && info->parent == self && info->name == kNetworkProcessName)
            return static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
    }
    return std::nullopt;
}

}  // namespace

NetworkProcessWatch::NetworkProcessWatch(std::function<void()> on_exited) : on_exited_(std::move(on_exited)) {}

NetworkProcessWatch::~NetworkProcessWatch() { stop(); }

void NetworkProcessWatch::watch_if_idle() {
    if (pidfd_) return;
    auto pid = find_network_process();
    if (!pid) return;
    const int fd = open_pidfd(*pid);
    if (fd < 0) return;  // gone already, or a kernel without pidfds
    pid_ = *pid;
    pidfd_ = UniqueFd(fd);
    source_ = g_unix_fd_add(fd, G_IO_IN, on_pidfd_ready, this);
    debug_log([this] { return "watching the network process " + std::to_string(pid_); });
}

void NetworkProcessWatch::stop() {
    if (source_ != 0) g_source_remove(source_);
    source_ = 0;
    pidfd_.reset();
    pid_ = 0;
}

gboolean NetworkProcessWatch::on_pidfd_ready(gint, GIOCondition, gpointer self) noexcept {
    auto* watch = static_cast<NetworkProcessWatch*>(self);
    guarded("network process exit", [watch] {
        const pid_t ended = watch->pid_;
        // The source ends with this call; the next load finds the new
        // process.
        watch->source_ = 0;
        watch->stop();
        debug_log([ended] { return "network process " + std::to_string(ended) + " ended"; });
        if (watch->on_exited_) watch->on_exited_();
    });
    return G_SOURCE_REMOVE;
}

}  // namespace zarn::platform::gtk
