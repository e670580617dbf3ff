#pragma once
// Notices when the engine's network process ends. The engine starts that
// process for the first load that needs the network and starts a new one
// after it ends, but tells the application nothing; this watch finds it
// among the program's child processes and waits on a pidfd for its end.
// Main-thread only: the watch is a source of the default main context.

#include <glib.h>
#include <sys/types.h>

#include <functional>

#include "shell/core/unique_fd.h"

namespace zarn::platform::gtk {

class NetworkProcessWatch {
public:
    explicit NetworkProcessWatch(std::function<void()> on_exited);
    ~NetworkProcessWatch();
    NetworkProcessWatch(const NetworkProcessWatch&) = delete;
    NetworkProcessWatch& operator=(const NetworkProcessWatch&) = delete;

    // Starts watching the network process when none is watched yet and one
    // runs. Cheap enough to call at every page load.
    void watch_if_idle();

private:
    void stop();
    static gboolean on_pidfd_ready(gint fd, GIOCondition condition, gpointer self) noexcept;

    std::function<void()> on_exited_;
    pid_t pid_ = 0;
    UniqueFd pidfd_;
    guint source_ = 0;
};

}  // namespace zarn::platform::gtk
