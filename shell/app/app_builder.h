#pragma once
// Collects what an application is made of (services in order, hooks, the
// command handler, an optional menu) and builds it in a fixed, observable
// order. Nothing recorded here runs before build().

#include <memory>
#include <optional>
#include <vector>

#include "shell/app/app.h"
#include "shell/app/hooks.h"
#include "shell/app/paths/base_directories.h"
#include "shell/app/service.h"
#include "shell/platform/menu_model.h"
#include "shell/platform/platform.h"

namespace zarn::app {

class AppBuilder {
public:
    AppBuilder& add_service(std::unique_ptr<Service> service);
    AppBuilder& on_page_load(PageLoadHook hook);
    AppBuilder& setup(SetupHook hook);
    AppBuilder& invoke_handler(CommandHandler handler);
    AppBuilder& menu(platform::Menu menu);
    AppBuilder& enable_default_menu(bool enabled);
    // Test builds only: a PEM certificate the web views trust for `host`.
    AppBuilder& trust_certificate(std::string pem, std::string host);
    // A host the application will visit right after start-up; the backend
    // may resolve it and start its network machinery meanwhile.
    AppBuilder& warm_up_host(std::string host);
    // What the user's folders are found from; this process's environment
    // unless set. Tests set their own.
    AppBuilder& directory_environment(paths::DirectoryEnvironment environment);

    // Builds the application:
    //  1. chooses the default menu when none was set (and it is enabled);
    //  2. creates the application from services, hooks and description;
    //  3. starts the backend (event loop and window runtime);
    //  4. routes menu events into the loop (done when the loop runs);
    //  5. installs the menu bar;
    //  6. sets up the built-in services: path, event, window, webview, app,
    //     resources, image, menu;
    //  7. sets up the bridge's channel state;
    //  8. sets up the added services in the order they were added.
    Result<std::unique_ptr<App>> build(platform::Platform& platform, AppDescription description);

private:
    std::vector<std::unique_ptr<Service>> services_;
    App::Hooks hooks_;
    std::optional<platform::Menu> menu_;
    bool default_menu_enabled_ = true;
    std::string trusted_certificate_pem_;
    std::string trusted_host_;
    std::vector<std::string> warm_up_hosts_;
    paths::DirectoryEnvironment directories_ = paths::process_directory_environment();
};

}  // namespace zarn::app
