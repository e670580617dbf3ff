/*
 * Joins the script parts into one string, core first.
 */
#include "shell/bridge/page_library.h"

#include "zarn_bridge_scripts.h"

namespace zarn::bridge {

std::string shell_page_api() {
    std::string script;
    for (auto part :
         {scripts::core_api(), scripts::app_api(), scripts::event_api(), scripts::image_api(), scripts::menu_api(),
          scripts::path_api(), scripts::tray_api(), scripts::webview_api(), scripts::window_api()}) {
        script += part;
        // Ends the part's last line, so a closing line comment cannot swallow the next part.
        script += '\n';
    }
    return script;
}

}  // namespace zarn::bridge
