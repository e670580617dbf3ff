/*
 * Builds a fresh description from the options on each call, so a caller's changes to one never
 * reach another.
 */
#include "tests/support/test_description.h"

namespace zarn::testing {

app::AppDescription make_test_description(const TestDescriptionOptions& options) {
    app::AppDescription description;
    description.config.identifier = options.identifier;
    description.config.product_name = "Zarn";
    description.config.global_bridge_object = options.bridge_object == BridgeObject::Global;
    if (options.main_window == MainWindow::Added) {
        app::WindowDefinition main;
        main.label = "main";
        // Replaces the whole list, so `front()` is the window labelled "main".
        description.config.windows = {main};
    }
    return description;
}

}  // namespace zarn::testing
