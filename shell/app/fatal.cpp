#include "shell/app/fatal.h"

#include <unistd.h>

#include <cstdio>

namespace zarn::app {

void fatal_stop(std::string_view message) noexcept {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // _exit: the web engine's threads and atexit handlers must not run
    // against a half-built application.
    _exit(kFatalExitStatus);
}

}  // namespace zarn::app
