#pragma once
// Where downloads are saved: the user's download folder when the
// user-dirs.dirs file names one, else the home folder, as the desktop's
// own rules for a named folder that is not configured say. Pure given its
// environment; any thread.

#include <string>

#include "shell/app/paths/base_directories.h"

namespace zarn::app::paths {

// An absolute path without a trailing slash, which need not exist yet;
// empty when the environment gives neither folder (no $HOME).
std::string download_folder(const DirectoryEnvironment& environment);

}  // namespace zarn::app::paths
