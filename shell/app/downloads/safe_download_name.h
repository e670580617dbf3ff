#pragma once
// The file name a download is saved under, made from the name its server
// or page suggests. A suggested name is outside input: it may carry folder
// parts ("../../etc/passwd"), a leading dot that would hide the file or
// make it a shell's start-up file (".bashrc"), control characters
// (bidirectional ones among them, which can show "exe.pdf" for ".exe"),
// bytes that are no text, or thousands of characters. What comes out is one plain
// name that is none of those: the last folder part of the suggestion, with
// every control character and ill-formed UTF-8 sequence replaced by "_",
// without leading or trailing dots and blanks, at most
// kMaxDownloadNameBytes bytes long with its extension kept, and "download"
// when nothing is left.
//
// Pure function; any thread.

#include <string>
#include <string_view>

#include "shell/core/download_file.h"

namespace zarn::app {

// The name a download suggested as `suggested` is saved under.
std::string safe_download_name(std::string_view suggested);

}  // namespace zarn::app
