#pragma once
// Fatal stops: one message on standard error, then exit status 101. Used for
// start-up failures and for fatal errors inside hooks while the loop runs.

#include <string_view>

namespace zarn::app {

inline constexpr int kFatalExitStatus = 101;

[[noreturn]] void fatal_stop(std::string_view message) noexcept;

}  // namespace zarn::app
