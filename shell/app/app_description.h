#pragma once
// The one compiled-in value an application is built from. Materialised once
// at start-up, then read-only for the life of the process.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/app/app_config.h"
#include "shell/core/rgba_image.h"
#include "shell/platform/window_options.h"

namespace zarn::assets {
struct EmbeddedAssets;
}
namespace zarn::acl {
class PermissionTable;
}

namespace zarn::app {

// A compiled-in picture (tools/embed_icon makes one from a PNG).
using Icon = RgbaImage;

struct AppDescription {
    AppConfig config;
    // The local pages; entry page "index.html".
    const assets::EmbeddedAssets* pages = nullptr;
    // The background the local pages paint, light and dark: a window that
    // starts on one shows it until the page has drawn.
    std::optional<platform::ThemedColor> local_page_background;
    Icon default_window_icon;
    std::optional<Icon> app_icon;
    PackageInfo package;
    std::shared_ptr<acl::PermissionTable> permissions;
    // Scripts added to every page at document start, in order.
    std::vector<std::string> page_library_scripts;
    // Origins whose pages may show desktop notifications; pages get no
    // other permission (see permissions/page_permissions.h).
    std::vector<std::string> notification_origins;
    // Origins whose pages may save files, besides the local pages (see
    // permissions/page_downloads.h).
    std::vector<std::string> download_origins;
};

}  // namespace zarn::app
