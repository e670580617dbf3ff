#pragma once
// A page's wish to save a file to disk (a response sent as an attachment or
// of a type the engine cannot show, an anchor with a "download" attribute,
// a blob or data address), as a backend reports it to the shell, which
// admits or refuses it. Where an admitted download goes and under which
// name is the backend's part (AppSettings::download_directory).

#include <string>

namespace zarn::platform {

struct DownloadRequest {
    // The address the file comes from.
    std::string address;
    // The address of the page that asked for it, as far as the engine
    // vouches for it; empty when it cannot tell.
    std::string requester;
};

}  // namespace zarn::platform
