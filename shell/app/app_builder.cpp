/*
 * Records an application's parts and turns them into an App that is ready to run. Added services
 * and warm-up hosts accumulate in call order, while the other setters replace the earlier value.
 * Building moves the recorded parts out, so a builder serves one build. The App exists before the
 * backend starts, and the services are set up last; the first failure ends the build and its error
 * is returned.
 */
#include "shell/app/app_builder.h"

#include "shell/app/builtin/builtin_services.h"
#include "shell/app/default_menu.h"
#include "shell/app/local_pages.h"
#include "shell/app/paths/download_folder.h"
#include "shell/app/permissions/page_permissions.h"

namespace zarn::app {

AppBuilder& AppBuilder::add_service(std::unique_ptr<Service> service) {
    services_.push_back(std::move(service));
    return *this;
}

AppBuilder& AppBuilder::on_page_load(PageLoadHook hook) {
    hooks_.page_load = std::move(hook);
    return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
    hooks_.setup = std::move(hook);
    return *this;
}

AppBuilder& AppBuilder::invoke_handler(CommandHandler handler) {
    hooks_.commands = std::move(handler);
    return *this;
}

AppBuilder& AppBuilder::menu(platform::Menu menu) {
    menu_ = std::move(menu);
    return *this;
}

AppBuilder& AppBuilder::enable_default_menu(bool enabled) {
    default_menu_enabled_ = enabled;
    return *this;
}

AppBuilder& AppBuilder::warm_up_host(std::string host) {
    warm_up_hosts_.push_back(std::move(host));
    return *this;
}

AppBuilder& AppBuilder::trust_certificate(std::string pem, std::string host) {
    trusted_certificate_pem_ = std::move(pem);
    trusted_host_ = std::move(host);
    return *this;
}

AppBuilder& AppBuilder::directory_environment(paths::DirectoryEnvironment environment) {
    directories_ = std::move(environment);
    return *this;
}

Result<std::unique_ptr<App>> AppBuilder::build(platform::Platform& platform, AppDescription description) {
    std::optional<platform::Menu> menu = std::move(menu_);
    // A menu set by the caller wins even when the default is disabled. With neither, `menu` stays
    // empty and the menu bar step below is skipped.
    if (!menu && default_menu_enabled_) menu = default_menu(description.package, description.config.bundle);

    // Built-in services go to the front: with A and then B added, the list ends in A, B.
    std::vector<std::unique_ptr<Service>> services = make_builtin_services();
    for (auto& service : services_) services.push_back(std::move(service));
    services_.clear();

    platform::AppSettings settings;
    settings.identifier = description.config.identifier;
    settings.product_name = description.config.product_name;
    settings.default_window_icon = description.default_window_icon;
    settings.local_scheme = kLocalScheme;
    settings.trusted_certificate_pem = std::move(trusted_certificate_pem_);
    settings.trusted_host = std::move(trusted_host_);
    settings.warm_up_hosts = std::move(warm_up_hosts_);
    settings.notification_origins = grantable_origins(description.notification_origins);
    // The same folders the page API names "appData" and "appCache"; "" for
    // one the user's environment does not give.
    auto app_folder = [&](paths::BaseDirectory directory) {
        auto found = paths::locate_base_directory(directory, directories_, description.config.identifier);
        return found ? std::move(found).value() : std::string();
    };
    settings.data_directory = app_folder(paths::BaseDirectory::app_data);
    settings.cache_directory = app_folder(paths::BaseDirectory::app_cache);
    settings.download_directory = paths::download_folder(directories_);

    // The description and the directories are moved away here, so everything read from them has to
    // come earlier.
    auto app = std::make_unique<App>(platform, std::move(description), std::move(services), std::move(hooks_),
                                     std::move(directories_));
    // The handler holds a reference to the App, not ownership. The App lives on the heap, so
    // returning its pointer leaves the reference valid, but the handler must not run once the App
    // is destroyed.
    settings.serve_local_page = [&app_ref = *app](const std::string& uri) { return serve_local_page(app_ref, uri); };
    if (auto ok = platform.initialize(std::move(settings)); !ok) return std::move(ok).error();
    if (menu) {
        if (auto ok = platform.set_menu_bar(*menu); !ok) return std::move(ok).error();
    }
    if (auto ok = app->set_up_services(); !ok) return std::move(ok).error();
    return app;
}

}  // namespace zarn::app
