#include "shell/app/builtin/builtin_services.h"

#include "shell/app/builtin/app_service.h"
#include "shell/app/builtin/event_service.h"
#include "shell/app/builtin/named_service.h"
#include "shell/app/builtin/resources_service.h"
#include "shell/app/builtin/window_service.h"

namespace zarn::app {

std::vector<std::unique_ptr<Service>> make_builtin_services() {
    std::vector<std::unique_ptr<Service>> services;
    services.push_back(std::make_unique<NamedService>("path"));
    services.push_back(std::make_unique<EventService>());
    services.push_back(std::make_unique<WindowService>());
    services.push_back(std::make_unique<NamedService>("webview"));
    services.push_back(std::make_unique<AppService>());
    services.push_back(std::make_unique<ResourcesService>());
    services.push_back(std::make_unique<NamedService>("image"));
    services.push_back(std::make_unique<NamedService>("menu"));
    return services;
}

}  // namespace zarn::app
