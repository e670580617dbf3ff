#pragma once
// File-system steps for a small file a program keeps for itself: reading
// it whole, creating its directory, and replacing it so that a crash at any
// moment leaves either the old content or the new, never a mix. They know
// nothing of what the file holds. Any thread; errors carry the system's own
// message.

#include <string>

#include "shell/core/result.h"

namespace zarn {

// "<what> <path>: <the system's words for error_number>", the message of a
// failed file-system call.
Error system_error(const std::string& what, const std::string& path, int error_number);

// Reads the whole file through a buffer of 8192 bytes.
Result<std::string> read_whole_file(const std::string& path);

// Creates `directory` and any missing parent with mode 0777 narrowed by the
// umask. An existing directory is success.
Result<void> create_directories(const std::string& directory);

// Writes `content` to a new file beside `path` (created with the default
// mode, 0666 narrowed by the umask), flushes it to disk, renames it over
// `path` and flushes the directory. On a failure before the rename the new
// file is removed and `path` keeps its old content.
Result<void> replace_file_atomically(const std::string& path, const std::string& content);

}  // namespace zarn
