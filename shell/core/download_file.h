#pragma once
// The file a download is written into and where it ends up. A download is
// written under a hidden name of its own in the folder it is meant for, and
// only a complete one is given its real name, so the folder never shows a
// partial file under a name the user would open, and a failed download
// leaves nothing once its partial file is discarded.
//
// The final name is chosen by the file system, atomically: a rename that
// never replaces a file tries "articles.csv", then "articles (1).csv",
// "articles (2).csv", ... and takes the first name no file has, so neither
// the user's files nor a download finishing at the same moment are ever
// overwritten.
//
// Any thread; errors carry the system's own message.

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn {

// The longest name a download is given before a number is added: room is
// left under the file system's 255-byte limit for a number (" (12)") and
// for the hidden name the file has while it is written.
inline constexpr std::size_t kMaxDownloadNameBytes = 200;

// Where the extension of `name` starts (its last "."), or npos when it has
// none: a dot at the very start belongs to the name.
std::size_t download_extension_start(std::string_view name);

// The `number`th alternative to `name` when a file of that name exists:
// "articles (1).csv", "articles (2).csv", "README (1)". Number 0 is the
// name itself.
std::string numbered_download_name(std::string_view name, unsigned number);

// Creates `folder` (and its parents) when missing, and in it a new empty
// file, hidden, whose name starts with "." and `name` and ends in ".part".
// Returns its path.
Result<std::string> create_partial_download(const std::string& folder, const std::string& name);

// Gives the complete download at `partial` (in `folder`) the name `name`,
// or its first numbered alternative that no file in `folder` has (see
// numbered_download_name), and returns the path it now has. On a failure
// `partial` is left as it was.
Result<std::string> place_download(const std::string& partial, const std::string& folder, const std::string& name);

// Removes a partial download; one that is already gone is no failure.
Result<void> discard_partial_download(const std::string& partial);

}  // namespace zarn
