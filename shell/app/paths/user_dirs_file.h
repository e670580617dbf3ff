#pragma once
// Reads the user's named folders (desktop, documents, downloads, ...) from
// the user-dirs.dirs file in the configuration directory, the file the
// desktop's user-directory tool writes. Lines look like
//
//   XDG_DOWNLOAD_DIR="$HOME/Downloads"
//
// A value is either "$HOME" followed by nothing or by "/...", or an absolute
// path; a backslash inside the quotes takes the next character as it is.
// Anything else (comments, other shapes, relative paths) is skipped. Pure;
// any thread.

#include <map>
#include <string>
#include <string_view>

namespace zarn::app::paths {

// The folders `text` configures, keyed by the part between "XDG_" and
// "_DIR" ("DOWNLOAD", "PUBLICSHARE"), as absolute paths without trailing
// slashes. `home` replaces "$HOME". A later line for the same key wins.
std::map<std::string, std::string> parse_user_dirs(std::string_view text, std::string_view home);

}  // namespace zarn::app::paths
