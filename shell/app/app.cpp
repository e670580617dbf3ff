/*
 * Ties the platform's loop and windows to the services, the program's hooks and the bridge. run
 * passes the loop its callbacks; when the loop is ready, handle_ready creates the configured
 * windows, runs the setup hook and announces the ready event. Window callbacks carry a label
 * rather than a pointer, and handlers look the window up again, so an event for a window already
 * dropped is ignored. The window and recovery lists have no lock; the affinity checks tie their
 * use to one thread.
 */
#include "shell/app/app.h"

#include <algorithm>
#include <exception>

#include "shell/app/bridge_dispatcher.h"
#include "shell/app/downloads/safe_download_name.h"
#include "shell/app/fatal.h"
#include "shell/app/hex_color.h"
#include "shell/app/permissions/page_downloads.h"
#include "shell/app/permissions/page_permissions.h"
#include "shell/assets/embedded_assets.h"

namespace zarn::app {

std::string resolve_window_url(const std::string& url) {
    // An address with a scheme ("https:", "zarn:") stands as it is.
    auto colon = url.find(':');
    auto slash = url.find('/');
    // A colon marks a scheme only when it comes before the first slash: "page/a:b" is a local
    // path, while "mailto:x" is returned unchanged.
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return url;
    // Leading slashes go, so "/index.html" and "index.html" give the same address; an empty string
    // gives the local base itself.
    std::string path = url;
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    return std::string(kLocalBaseUrl) + path;
}

// bridge_targets() runs while the members are still being initialised and reads description_, so
// description_ must be declared before bridge_ in the class.
App::App(platform::Platform& platform, AppDescription description, std::vector<std::unique_ptr<Service>> services,
         Hooks hooks, paths::DirectoryEnvironment directories)
    : platform_(platform),
      description_(std::move(description)),
      services_(std::move(services)),
      hooks_(std::move(hooks)),
      directories_(std::move(directories)),
      bridge_(std::make_unique<BridgeDispatcher>(bridge_targets())),
      events_(affinity_) {}

App::~App() = default;

// The functions capture this and read the services, hooks and windows at call time, so they must
// not be called once the App is gone.
BridgeTargets App::bridge_targets() {
    BridgeTargets targets;
    targets.find_window = [this](std::string_view label) { return get_window(label); };
    targets.permissions = description_.permissions;
    targets.run_service_command = [this](std::string_view name, std::string_view command,
                                         CommandCall& call) -> std::optional<bool> {
        Service* target = service(name);
        // No value means that no service has this name; true or false is the service's own answer
        // about the command.
        if (!target) return std::nullopt;
        return target->handle_command(*this, command, call);
    };
    targets.run_program_command = [this](CommandCall& call) { return hooks_.commands && hooks_.commands(*this, call); };
    return targets;
}

// The shared pointer returned keeps the window alive for the caller even if code it runs causes
// the window to be dropped from the list.
std::shared_ptr<Window> App::get_window(std::string_view label) const {
    affinity_.check("App::get_window");
    for (const auto& window : windows_) {
        if (window->label() == label) return window;
    }
    return nullptr;
}

// Returns a copy of the list, so a caller may create or drop windows while going through it.
std::vector<std::shared_ptr<Window>> App::windows() const {
    affinity_.check("App::windows");
    return windows_;
}

Result<std::string> App::config_directory() const {
    auto found =
        paths::locate_base_directory(paths::BaseDirectory::app_config, directories_, description_.config.identifier);
    if (!found) return make_error("could not find the user's configuration directory");
    return found;
}

Service* App::service(std::string_view name) const {
    for (const auto& service : services_) {
        if (service->name() == name) return service.get();
    }
    return nullptr;
}

std::vector<std::string> App::service_names() const {
    std::vector<std::string> names;
    for (const auto& service : services_) names.emplace_back(service->name());
    return names;
}

Result<void> App::set_up_services() {
    affinity_.check("App::set_up_services");
    for (auto& service : services_) {
        auto settings = description_.config.services.find(std::string(service->name()));
        // A service without an entry in the configuration is given the JSON text null, not an
        // empty string.
        std::string text = settings == description_.config.services.end() ? "null" : settings->second;
        // The first failure ends the set-up: services later in the list are not set up, and those
        // before it are not undone.
        if (auto ok = service->setup(*this, text); !ok) {
            return make_error("service " + std::string(service->name()) + ": " + ok.error().message);
        }
    }
    return success();
}

void App::exit(int code) { platform_.exit(code); }

int App::run(RunEventHook run_event_hook) {
    // The App may have been built on another thread; from here on the affinity checks hold callers
    // to the thread that runs the loop, so this comes before any callback can fire.
    affinity_.rebind_to_current();
    run_event_hook_ = std::move(run_event_hook);
    // Captured by reference below, so on_forwarded must not be called after run returns.
    bool forwarded = false;
    platform::LoopCallbacks callbacks;
    callbacks.on_ready = [this] { handle_ready(); };
    callbacks.on_reopen = [this](bool has_visible) { dispatch_event(ReopenEvent{has_visible}); };
    callbacks.on_menu = [this](const std::string& id) { dispatch_event(MenuEvent{id}); };
    callbacks.on_exit_requested = [this] { dispatch_event(ExitRequestedEvent{}); };
    callbacks.on_forwarded = [&forwarded] { forwarded = true; };
    callbacks.on_network_changed = [this](bool available) {
        for_each_recovery([available](PageRecovery& recovery) { recovery.on_network_changed(available); });
    };
    callbacks.on_network_process_exited = [this] {
        for_each_recovery([](PageRecovery& recovery) { recovery.on_network_process_exited(); });
    };
    int code = platform_.run(std::move(callbacks));
    // A launch handed over to the running instance was never this
    // application's run: it has no exit to report.
    if (!forwarded) dispatch_event(ExitEvent{code});
    // The windows were still there for the exit event. Recoveries go first, because each was built
    // around the native window of a Window in windows_.
    recoveries_.clear();
    windows_.clear();
    return code;
}

// The windows exist before the setup hook runs, so the hook can find them by label, and the ready
// event follows only once both steps have succeeded.
void App::handle_ready() {
    stop_on_exception("window creation", [this] {
        for (const auto& definition : description_.config.windows) {
            if (!definition.create) continue;
            auto window = create_window(definition);
            if (!window) fatal_stop("failed to create window " + definition.label + ": " + window.error().message);
        }
    });
    if (hooks_.setup) {
        // Kept outside the guarded body so that an error the hook returns and an exception it
        // throws are reported with different messages.
        Result<void> ok = success();
        stop_on_exception("the setup hook", [&] { ok = hooks_.setup(*this); });
        if (!ok) fatal_stop("Failed to setup app: error encountered during setup hook: " + ok.error().message);
    }
    dispatch_event(ReadyEvent{});
}

void App::dispatch_event(const RunEvent& event) {
    stop_on_exception("the run-event hook", [&] {
        // Services see each event before the program's own hook does, in the order of the service
        // list.
        for (auto& service : services_) service->on_event(*this, event);
        if (run_event_hook_) run_event_hook_(*this, event);
    });
}

// The body runs before this returns, so callers may pass lambdas that capture locals by reference.
template <class Body>
void App::stop_on_exception(const char* what, Body&& body) {
    // A hook that throws leaves the application in no known state: stop it
    // the way every other fatal error does.
    try {
        body();
    } catch (const std::exception& error) {
        fatal_stop(std::string("error in ") + what + ": " + error.what());
    } catch (...) {
        fatal_stop(std::string("error in ") + what + ": an exception of unknown type");
    }
}

platform::WindowOptions App::window_options(const WindowDefinition& d) const {
    platform::WindowOptions o;
    // The settings shared with the platform are copied in one step; fields that need a default or
    // a conversion are filled in one by one after it.
    static_cast<platform::WindowSettings&>(o) = d;
    o.label = d.label;
    o.title = d.title.value_or(kDefaultWindowTitle);
    if (d.theme) o.theme = *d.theme == WindowTheme::Dark ? platform::Theme::Dark : platform::Theme::Light;
    o.url = resolve_window_url(d.url);
    o.devtools = d.devtools.value_or(false);
    if (d.background_color) o.background_color = parse_hex_color(*d.background_color);
    // Tests the resolved address, so a relative path such as "index.html" counts as a local page
    // too.
    if (o.url.starts_with(kLocalBaseUrl)) o.first_page_background = description_.local_page_background;
    // The label is written through a JSON dump, which adds the quotes and escapes the content, so
    // a label containing a quote mark still gives a valid script.
    if (description_.config.global_bridge_object) {
        // The page API learns its own window's label from this first script.
        o.page_scripts.push_back(
            "Object.defineProperty(window, '__ZARN_INTERNALS__', {value: Object.freeze({windowLabel: " +
            nlohmann::json(d.label).dump() + "})});");
        // The library scripts come after the label script, since they rely on the label it
        // defines.
        for (const auto& script : description_.page_library_scripts) o.page_scripts.push_back(script);
    }
    // Service scripts are added whether or not the global bridge object is switched on.
    for (const auto& service : services_) {
        for (auto& script : service->page_scripts()) o.page_scripts.push_back(std::move(script));
    }
    return o;
}

Result<std::shared_ptr<Window>> App::create_window(const WindowDefinition& definition) {
    affinity_.check("App::create_window");
    // Each callback that needs the label captures its own copy, because the callbacks outlive this
    // call and perhaps `definition`.
    const std::string label = definition.label;
    platform::WindowCallbacks callbacks;
    callbacks.on_event = [this, label](const platform::WindowEvent& event) { handle_window_event(label, event); };
    callbacks.on_page_load = [this, label](const platform::PageLoad& load) { handle_page_load(label, load); };
    callbacks.on_bridge_message = [this, label](platform::BridgeMessage message,
                                                std::unique_ptr<platform::BridgeReply> reply) {
        handle_bridge_message(label, std::move(message), std::move(reply));
    };
    callbacks.on_new_window_request = [this, label](const platform::NewWindowRequest& request) {
        auto window = get_window(label);
        if (!window) return false;
        // Services are asked in list order and the first to answer true ends the search; false
        // goes back when none takes the request.
        for (auto& service : services_) {
            if (service->on_new_window_request(*this, *window, request)) return true;
        }
        return false;
    };
    callbacks.on_open_link_externally = [this, label](const std::string& url) {
        auto window = get_window(label);
        if (!window) return;
        for (auto& service : services_) {
            if (service->on_open_link_externally(*this, *window, url)) return;
        }
    };
    callbacks.on_zoom_request = [this, label](platform::ZoomChange change) {
        auto window = get_window(label);
        if (!window) return;
        // Unlike the two callbacks above, a zoom request goes to every service, since none can
        // claim it.
        for (auto& service : services_) service->on_zoom_request(*this, *window, change);
    };
    callbacks.on_load_failed = [this, label](const platform::LoadFailure& failure) {
        auto* recovery = this->recovery(label);
        // A window without a recovery answers false, meaning that the failure was not handled
        // here.
        return recovery && recovery->on_load_failed(failure);
    };
    callbacks.on_web_process_exited = [this, label](platform::WebProcessExit reason) {
        if (auto* recovery = this->recovery(label)) recovery->on_web_process_exited(reason);
    };
    // Captures no label: the answer depends on the request and the configured origins, not on
    // which window asks.
    callbacks.on_permission_request = [this](const platform::PermissionRequest& request) {
        return grants_permission(request, description_.notification_origins);
    };
    callbacks.on_download_request = [this](const platform::DownloadRequest& request) -> platform::DownloadDecision {
        // No value refuses the download; an admitted one is named through safe_download_name, not
        // by the page's suggestion as it stands.
        if (!admits_download(request, description_.download_origins)) return std::nullopt;
        return safe_download_name(request.suggested_name);
    };
    auto options = window_options(definition);
    // Window events and page loads that arrive during this call are ignored, because get_window
    // cannot find the label until the window is added below.
    auto native = platform_.create_window(options, std::move(callbacks));
    if (!native) return std::move(native).error();
    auto window = std::make_shared<Window>(label, std::move(native).value(), platform_, affinity_);
    // Listed before the services are told, so that a service can already find the window by its
    // label.
    windows_.push_back(window);
    add_recovery(*window);
    // Services see the window before it is shown, so a saved state applies
    // to the first frame the user sees.
    for (auto& service : services_) service->on_window_created(*this, *window);
    // Focus is tried only for a visible window. The results of both calls are discarded, so a
    // window that fails to show still counts as created.
    if (options.visible) {
        (void)window->show();
        if (options.focus) (void)window->focus();
    }
    return window;
}

void App::handle_window_event(const std::string& label, const platform::WindowEvent& event) {
    auto window = get_window(label);
    if (!window) return;
    // The window's own listeners hear the event before the services and the run-event hook. The
    // local shared pointer keeps the window alive through both steps.
    window->deliver(event);
    dispatch_event(WindowEventFor{label, event});
    if (std::holds_alternative<platform::Destroyed>(event)) {
        // A destroyed window is dropped, later: the backend is still inside
        // the window's own destroy handler.
        platform_.post([this, gone = std::weak_ptr<Window>(window)] {
            // The waiting task holds only a weak pointer, so it does not prolong the window's
            // life; if run has cleared the list in the meantime, there is nothing left to do.
            auto dead = gone.lock();
            if (!dead) return;
            // `dead` keeps the window alive across both erasures, so its label is still readable
            // here and its recovery goes before it does.
            recoveries_.erase(dead->label());
            std::erase(windows_, dead);
        });
    }
}

void App::handle_page_load(const std::string& label, const platform::PageLoad& load) {
    auto window = get_window(label);
    if (!window) return;
    if (hooks_.page_load) hooks_.page_load(*window, load);
    for (auto& service : services_) service->on_page_load(*this, *window, load);
    // Looked up only after the hook and the services have run, so no recovery pointer is held
    // across their code.
    if (auto* recovery = this->recovery(label)) recovery->on_page_load(load);
    dispatch_event(WebviewEventFor{label, load});
}

void App::add_recovery(Window& window) {
    // Without a bundled offline page there is nothing to fall back on, so the window gets no
    // recovery and recovery() returns null for its label.
    if (!description_.pages || !assets::find_file(*description_.pages, kOfflinePagePath)) return;
    RecoverySettings settings;
    settings.local_base = kLocalBaseUrl;
    // The first character of the path is dropped to join it to the base, as resolve_window_url
    // does with leading slashes. The path must not be empty, or substr(1) throws.
    settings.offline_page = std::string(kLocalBaseUrl) + std::string(kOfflinePagePath).substr(1);
    recoveries_[window.label()] = std::make_unique<PageRecovery>(platform_, window.native(), std::move(settings));
}

PageRecovery* App::recovery(const std::string& label) const {
    affinity_.check("App::recovery");
    auto found = recoveries_.find(label);
    return found == recoveries_.end() ? nullptr : found->second.get();
}

void App::for_each_recovery(const std::function<void(PageRecovery&)>& action) {
    affinity_.check("App::for_each_recovery");
    // The loop walks the live map, so an action must not add or remove recoveries.
    for (auto& [label, recovery] : recoveries_) action(*recovery);
}

void App::handle_bridge_message(const std::string& label, platform::BridgeMessage message,
                                std::unique_ptr<platform::BridgeReply> reply) {
    affinity_.check("App::handle_bridge_message");
    // Ownership of the reply passes to the dispatcher. Only the label goes along; the dispatcher
    // can look the window up through find_window.
    bridge_->dispatch(label, std::move(message), std::move(reply));
}

}  // namespace zarn::app
