#pragma once
// The file name a download is saved under, made from the name its server
// or page suggests. A suggested name is outside input: it may carry folder
// parts ("../../etc/passwd"), a leading dot that would hide the file or
// make it a shell's start-up file (".bashrc"), control characters, bytes
// that are no text, or thousands of characters. What comes out is one plain
// name that is none of those: the last folder part of the suggestion, with
// every control character and invalid byte replaced by "_", without leading
// or trailing dots and blanks, at most kMaxDownloadNameBytes bytes long
// with its extension kept, and "download" when nothing is left.
//
// Pure functions; any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace zarn {

// Room is left under the file system's 255-byte limit for a number
// (" (12)") and for the hidden name the file has while it is written.
inline constexpr std::size_t kMaxDownloadNameBytes = 200;

// The name a download suggested as `suggested` is saved under.
std::string safe_download_name(std::string_view suggested);

// The `number`th alternative to `name` when a file of that name exists:
// "articles (1).csv", "articles (2).csv", "README (1)". Number 0 is the
// name itself.
std::string numbered_download_name(std::string_view name, unsigned number);

}  // namespace zarn
