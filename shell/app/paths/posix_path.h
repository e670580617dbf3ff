#pragma once
// Path strings by POSIX rules, as page script knows them from the usual
// path module of a script run time: only "/" separates, a leading "/" makes
// a path absolute, and nothing here looks at the file system. Pure string
// work; any thread.
//
// Choices where the rules leave room:
// - Repeated slashes count as one everywhere, a leading "//" included, as
//   Linux treats it ("//a" is "/a").
// - The empty path is the current directory: normalize("") and dirname("")
//   are ".", basename("") and extname("") are "".
// - normalize keeps one trailing slash when the path had one ("a/b/" stays
//   "a/b/"); resolve never ends in one except for the root.
// - dirname drops trailing slashes first ("a/b/" gives "a"), like the
//   dirname utility.

#include <string>
#include <string_view>
#include <vector>

namespace zarn::app::paths {

// The last name of `path`, trailing slashes ignored ("/a/b/" gives "b",
// "/" gives ""). When `ext` is given and the name ends with it and is longer
// than it, that suffix is removed ("b.txt" with ".txt" gives "b", ".txt"
// with ".txt" stays ".txt").
std::string basename(std::string_view path, std::string_view ext = {});

// Everything before the last name: "." for a relative path with one name,
// "/" for the root and names right under it.
std::string dirname(std::string_view path);

// The last name's extension from its last dot: "a.tar.gz" gives ".gz",
// "a." gives ".", and names that start with their only dot (".hidden") or
// are "." or ".." have none ("").
std::string extname(std::string_view path);

bool is_absolute(std::string_view path);

// Removes "." names and the name before each "..", and repeated slashes.
// ".." that climb above the start stay in a relative path ("a/../.." gives
// "..") and vanish at the root of an absolute one ("/.." gives "/").
std::string normalize(std::string_view path);

// normalize without a trailing slash, except for the root "/".
std::string normalize_without_trailing_slash(std::string_view path);

// The non-empty parts joined with "/" and normalized; "." when all are empty.
std::string join(const std::vector<std::string>& parts);

// Works from the last part back to the first absolute one, starting from
// `current_directory` (absolute) when none is; normalized, no trailing slash.
std::string resolve(const std::vector<std::string>& parts, std::string_view current_directory);

// True when the relative `path` names a place inside its base: after
// normalizing it does not begin with "..". Absolute paths are never inside.
bool stays_inside(std::string_view path);

}  // namespace zarn::app::paths
