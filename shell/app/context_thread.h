#pragma once
// Runs the construction of the application description once, on a thread of
// its own with a fixed 8 MiB stack, and hands the result to the caller,
// which waits for it and does nothing else meanwhile.

#include <cstddef>
#include <functional>

#include "shell/app/app_description.h"
#include "shell/core/result.h"

namespace zarn::app {

inline constexpr std::size_t kContextThreadStackSize = 8 * 1024 * 1024;  // 8,388,608 bytes
inline constexpr const char* kContextThreadName = "zarn-ctx-create";     // kernel limit: 15 bytes

using DescriptionFactory = std::function<Result<AppDescription>()>;

// Starts the thread, joins it and returns the description. Every failure is a
// fatal stop: a thread that cannot start ("unable to create thread with 8MiB
// stack: ..."), or a construction error (reported on that thread, then one
// fixed line from the calling thread).
AppDescription create_description_on_context_thread(const DescriptionFactory& factory);

}  // namespace zarn::app
