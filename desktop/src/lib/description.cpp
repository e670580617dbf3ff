/*
 * Turns the compiled-in configuration text and the build settings into one application
 * description. build_description first runs the steps that can fail and returns at the first
 * error; only then does it fill the description, so a caller gets a complete one or none. The
 * hosted application's address is the one origin listed for notifications and for downloads.
 */
#include "desktop/src/lib/description.h"

#include <memory>

#include "shell/acl/permission_table.h"
#include "shell/app/app_config_parser.h"
#include "shell/bridge/page_library.h"
#include "shell/url/url.h"

#include "zarn_desktop_config.h"
#include "zarn_desktop_icon.h"
#include "zarn_desktop_pages.h"
#include "zarn_opener_scripts.h"
#include "zarn_window_state_scripts.h"

namespace zarn::desktop {

std::vector<std::string> page_library_scripts() {
    return {
        bridge::shell_page_api(),
        std::string(services::opener::scripts::page_api()),
        std::string(services::window_state::scripts::page_api()),
    };
}

Result<app::AppDescription> build_description(const BuildSettings& settings) {
    auto config = app::parse_app_config(config_text::zarn_conf());
    if (!config) return std::move(config).error();
    // Taken while config still holds its value, which is moved into the description further down.
    auto package = app::package_info_of(*config);
    if (!package) return std::move(package).error();
    // Parsed only as a check: the result is dropped.
    if (auto dev_url = url::parse(config->build.dev_url); !dev_url)
        return make_error("invalid development server address \"" + config->build.dev_url + "\"");
    // Calling an empty std::function would throw, so its absence is reported as an error.
    if (!settings.permission_grants) return make_error("permission table: none was built in");
    auto grants = settings.permission_grants();
    if (!grants) return make_error("permission table: " + grants.error().message);

    app::AppDescription description;
    description.config = std::move(config).value();
    description.pages = &local_pages();
    description.local_page_background = kLoadingScreenBackground;
    description.default_window_icon = default_window_icon();
    description.package = std::move(package).value();
    description.permissions = std::make_shared<acl::PermissionTable>(std::move(grants).value());
    description.page_library_scripts = page_library_scripts();
    description.notification_origins = {settings.hosted_app_url};
    description.download_origins = {settings.hosted_app_url};
    return description;
}

}  // namespace zarn::desktop
