#pragma once
// The application description tests and benches start from, so the values
// every one of them needs are written once. Callers add what their case is
// about (services, windows, permissions) to the result.

#include <string>

#include "shell/app/app_description.h"

namespace zarn::testing {

enum class BridgeObject { PerCall, Global };
enum class MainWindow { None, Added };

struct TestDescriptionOptions {
    std::string identifier = "to.zarn.test";
    BridgeObject bridge_object = BridgeObject::PerCall;
    // Added: one window definition labelled "main", otherwise at its
    // defaults; the caller may change it through config.windows.front().
    MainWindow main_window = MainWindow::None;
};

// Identifier and product name set ("Zarn", the name the menus and titles
// in the expectations use), no windows unless asked for.
app::AppDescription make_test_description(const TestDescriptionOptions& options = {});

}  // namespace zarn::testing
