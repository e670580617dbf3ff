#pragma once
// Which pages may save files to the user's disk: the local pages and the
// pages of the origins the application names (the hosted application's),
// matched exactly by scheme, host and port. A download whose requesting
// page the engine cannot name, or names with an opaque origin, is refused,
// and so is every other origin: a frame of another site inside the hosted
// page, or a foreign page shown in the window. What the user chose from the
// context menu is the user's own wish, not a page's, and is admitted.
//
// Pure functions; any thread.

#include <string>
#include <vector>

#include "shell/platform/download_request.h"

namespace zarn::app {

bool admits_download(const platform::DownloadRequest& request, const std::vector<std::string>& download_origins);

}  // namespace zarn::app
