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
    std::string dev_url;
    std::string frontend_dist;
    std::optional<std::string> before_dev_command;
    std::optional<std::string> before_build_command;
    std::optional<std::string> before_bundle_command;
    std::vector<std::string> additional_watch_folders;
};

struct BundleConfig {
    std::vector<std::string> icons;
    std::optional<std::string> publisher;
    std::optional<std::string> homepage;
    std::optional<std::string> copyright;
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
    std::optional<std::string> main_binary_name;
    std::vector<WindowDefinition> windows;
    bool tray_icon = false;
    bool macos_private_api = false;
    bool global_bridge_object = false;
    // Per-service settings: service name to its settings as JSON text.
    std::map<std::string, std::string> services;
    SecurityConfig security;
    BuildConfig build;
    BundleConfig bundle;
    // Package fields that live beside the configuration.
    std::string package_name;
    std::string authors;
    std::string description;
};

}  // namespace zarn::app
