#pragma once
// A wish to save a file to disk, as a backend reports it to the shell: a
// page's (a response sent as an attachment or of a type the engine cannot
// show, an anchor with a "download" attribute, a blob or data address) or
// the user's own choice from the context menu. The shell admits it and
// names the file, or refuses it; the folder is AppSettings's
// download_directory, and writing the file there without replacing
// anything is the backend's part.

#include <optional>
#include <string>

namespace zarn::platform {

enum class DownloadOrigin {
    Page,        // a page asked for it
    UserChoice,  // the user chose it from the web view's context menu
};

struct DownloadRequest {
    // The address the file comes from.
    std::string address;
    // The address of the page that asked for it, as far as the engine
    // vouches for it; empty when it cannot tell.
    std::string requester;
    // The file name the server or page suggests, as it came.
    std::string suggested_name;
    DownloadOrigin origin = DownloadOrigin::Page;
};

// The name to save an admitted download under (a plain file name, no
// folder), or nothing for a refused one.
using DownloadDecision = std::optional<std::string>;

}  // namespace zarn::platform
