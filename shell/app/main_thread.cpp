/*
 * Prints the name of the call and aborts the process unless is_current() holds.
 */
#include "shell/app/main_thread.h"

#include <cstdio>
#include <cstdlib>

namespace zarn::app {

void ThreadAffinity::check(const char* what) const {
    if (is_current()) return;
    std::fprintf(stderr, "%s called off the main thread\n", what);
    std::abort();
}

}  // namespace zarn::app
