#include "shell/app/paths/download_folder.h"

namespace zarn::app::paths {

std::string download_folder(const DirectoryEnvironment& environment) {
    // Neither folder depends on the application's identifier.
    for (BaseDirectory directory : {BaseDirectory::download, BaseDirectory::home}) {
        if (auto found = locate_base_directory(directory, environment, {})) return std::move(found).value();
    }
    return {};
}

}  // namespace zarn::app::paths
