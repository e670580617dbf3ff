/*
 * Turns a failed thread comparison into a stderr line and an abort, which NDEBUG does not disable.
 */
#include "shell/core/thread_affinity.h"

#include <cstdio>
#include <cstdlib>

namespace zarn {

void ThreadAffinity::check(const char* what) const {
    if (is_current()) return;
    std::fprintf(stderr, "%s called off the main thread\n", what);
    std::abort();
}

}  // namespace zarn
