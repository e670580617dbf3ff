#pragma once
// Reads an application configuration document (JSON). Unknown keys, wrong
// types and malformed values are errors, so a typo fails the build's check
// rather than silently falling back to a default.

#include <string_view>

#include "shell/app/app_config.h"
#include "shell/core/result.h"

namespace zarn::app {

Result<AppConfig> parse_app_config(std::string_view json_text);

// Package information from a configuration; fails when the version is not a
// semantic version.
Result<PackageInfo> package_info_of(const AppConfig& config);

}  // namespace zarn::app
