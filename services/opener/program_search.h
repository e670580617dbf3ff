#pragma once
// Finding the executable file of a program named without a path, the way
// the shell's PATH lookup does, but before any process is created (the
// detached start may call nothing but system calls after it forks). Any
// thread.

#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"

namespace zarn::services::opener {

// The folders of a PATH-style list ("a:b:c"); an empty entry is the current
// folder. With no list, the system's default folders.
std::vector<std::string> search_path_from(const char* path_list);

// `name` itself when it contains a slash; otherwise the first executable
// regular file called `name` in `search_path`. Fails with the system's text
// for "no such file" when there is none.
Result<std::string> find_program(std::string_view name, const std::vector<std::string>& search_path);

}  // namespace zarn::services::opener
