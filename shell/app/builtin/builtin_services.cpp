/*
 * Builds the shell's set of built-in services and fixes at compile time what inspector access the
 * webview service is given.
 */
#include "shell/app/builtin/builtin_services.h"

#include "shell/app/builtin/app_service.h"
#include "shell/app/builtin/event_service.h"
#include "shell/app/builtin/image_service.h"
#include "shell/app/builtin/menu_service.h"
#include "shell/app/builtin/path_service.h"
#include "shell/app/builtin/resources_service.h"
#include "shell/app/builtin/webview_service.h"
#include "shell/app/builtin/window_service.h"

namespace zarn::app {

// Release builds keep the web inspector closed to pages; ZARN_RELEASE_BUILD
// is the build's ZARN_RELEASE setting.
constexpr InspectorAccess kInspectorAccess = ZARN_RELEASE_BUILD ? InspectorAccess::Refused : InspectorAccess::Available;

// Each call makes a fresh set that the caller alone owns. The order of the pushes is the order the
// header promises for setup, so moving a line changes which services are already set up when a
// later one starts.
std::vector<std::unique_ptr<Service>> make_builtin_services() {
    std::vector<std::unique_ptr<Service>> services;
    services.push_back(std::make_unique<PathService>());
    services.push_back(std::make_unique<EventService>());
    services.push_back(std::make_unique<WindowService>());
    // The one service here that takes a constructor argument, so the build setting reaches it
    // without a lookup at run time.
    services.push_back(std::make_unique<WebviewService>(kInspectorAccess));
    services.push_back(std::make_unique<AppService>());
    services.push_back(std::make_unique<ResourcesService>());
    services.push_back(std::make_unique<ImageService>());
    services.push_back(std::make_unique<MenuService>());
    return services;
}

}  // namespace zarn::app
