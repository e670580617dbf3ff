#pragma once
// Starts a program detached from this process: it gets an argument vector
// (never a command interpreter), its standard streams on /dev/null and a
// session of its own, and nobody waits for it to end. The start goes
// through an intermediate child that starts the program and exits at once;
// the caller reaps that child before returning, so no zombie stays behind,
// and init adopts the program. Linux only (clone).
//
// Blocks the calling thread until the program has been executed or has
// failed to be (about a millisecond, whatever the size of this process), so
// call it from a worker thread, not the main thread. Any number of threads
// may call it at once.

#include <string>
#include <vector>

#include "shell/core/result.h"

namespace zarn::services::opener {

// `argv[0]` is the path of the executable (see find_program). Fails with
// the system's text for the reason, when the program could not be started.
Result<void> start_detached(const std::vector<std::string>& argv);

}  // namespace zarn::services::opener
