#pragma once
// The standard menu bar an application gets when it sets none of its own:
// application, File, Edit, View, Window and Help menus.

#include "shell/app/app_config.h"
#include "shell/platform/menu_model.h"

namespace zarn::app {

inline constexpr const char* kWindowMenuId = "__shell_window_menu__";
inline constexpr const char* kHelpMenuId = "__shell_help_menu__";

platform::Menu default_menu(const PackageInfo& package, const BundleConfig& bundle);

}  // namespace zarn::app
