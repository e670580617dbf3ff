#pragma once
// The configuration record of an application: identity, windows, security,
// build-time and bundle settings, and per-service settings.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/app/semver.h"
#include "shell/app/window_definition.h"

namespace zarn::app {

enum class BridgePattern { Brownfield, Isolation };

// Kept from the configuration; no effect here. Local pages are served with
// the headers the local page server sets, page script is never frozen or
// isolated by these switches, there is no asset protocol, and the
// permission table is generated at build time from the capability files.
struct SecurityConfig {
    std::optional<std::string> csp;
    std::optional<std::string> dev_csp;
    bool freeze_prototype = false;
    bool asset_protocol_enabled = false;
    std::vector<std::string> asset_protocol_scope;
    BridgePattern pattern = BridgePattern::Brownfield;
    std::vector<std::string> capabilities;
    std::map<std::string, std::string> headers;
};

struct BuildConfig {
    // Checked at start-up to be a URL; no other effect here: the program
    // loads its local pages and then the hosted application, never a
    // development server.
    std::string dev_url;
    // No effect here: the pages are embedded by the build, which runs no
    // commands and watches no folders of the configuration's.
    std::string frontend_dist;
    std::optional<std::string> before_dev_command;
    std::optional<std::string> before_build_command;
    std::optional<std::string> before_bundle_command;
    std::vector<std::string> additional_watch_folders;
};

struct BundleConfig {
    // No effect here: the window's icon is embedded by the build and the
    // installed icons come from desktop/packaging.
    std::vector<std::string> icons;
    // The About dialog's author and copyright.
    std::optional<std::string> publisher;
    // No effect here: the About dialog shows no address, and the package's
    // metadata comes from desktop/packaging and the CMake install rules.
    std::optional<std::string> homepage;
    std::optional<std::string> copyright;
    // No effect here, for the same reason as `homepage`.
    std::optional<std::string> license;
    std::optional<std::string> category;
    std::optional<std::string> short_description;
    std::optional<std::string> long_description;
};

struct PackageInfo {
    std::string name;  // the product name
    SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;
};

struct AppConfig {
    std::string identifier;
    std::string product_name;
    std::string version;
    // No effect here: the executable's name is set by the build.
    std::optional<std::string> main_binary_name;
    std::vector<WindowDefinition> windows;
    // No effect here: the shell has no tray service, and private APIs are
    // a macOS matter.
    bool tray_icon = false;
    bool macos_private_api = false;
    bool global_bridge_object = false;
    // Per-service settings: service name to its settings as JSON text.
    std::map<std::string, std::string> services;
    SecurityConfig security;
    BuildConfig build;
    BundleConfig bundle;
    // Package fields that live beside the configuration. No effect here:
    // they are copied into PackageInfo, which nothing reads them from; the
    // About dialog takes its name and version from the product name and
    // `version`.
    std::string package_name;
    std::string authors;
    std::string description;
};

}  // namespace zarn::app
