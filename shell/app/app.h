#pragma once
// A built application: its description, services, windows and hooks, and
// the event loop that drives them. Created by AppBuilder::build; everything
// here runs on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app/app_description.h"
#include "shell/app/events/event_hub.h"
#include "shell/app/hooks.h"
#include "shell/app/paths/base_directories.h"
#include "shell/app/recovery/page_recovery.h"
#include "shell/app/resources/resource_table.h"
#include "shell/app/service.h"
#include "shell/app/window.h"
#include "shell/core/thread_affinity.h"
#include "shell/platform/platform.h"

namespace zarn::app {

class BridgeDispatcher;
struct BridgeTargets;

// Where the local pages live: "<scheme>://<host>/".
inline constexpr const char* kLocalScheme = "zarn";
inline constexpr const char* kLocalHost = "localhost";
inline constexpr const char* kLocalBaseUrl = "zarn://localhost/";
// The local page shown when a window's page cannot be reached or keeps
// failing; windows have no such fallback when the pages lack it.
inline constexpr const char* kOfflinePagePath = "/offline.html";

class App {
public:
    struct Hooks {
        PageLoadHook page_load;
        SetupHook setup;
        CommandHandler commands;
    };

    // `directories` is what the user's folders are found from (see
    // paths/base_directories.h), for the page API and the services alike.
    App(platform::Platform& platform, AppDescription description, std::vector<std::unique_ptr<Service>> services,
        Hooks hooks, paths::DirectoryEnvironment directories);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const AppDescription& description() const { return description_; }
    platform::Platform& platform() { return platform_; }

    // What the user's folders are found from, read at each use.
    const paths::DirectoryEnvironment& directory_environment() const { return directories_; }
    // The application's configuration folder, where services keep their
    // state files: the page API's "appConfig" directory. It may not exist
    // yet. Fails when the user's environment gives no such folder.
    Result<std::string> config_directory() const;

    std::shared_ptr<Window> get_window(std::string_view label) const;
    std::vector<std::shared_ptr<Window>> windows() const;
    Service* service(std::string_view name) const;
    // Service names in the order they were set up.
    std::vector<std::string> service_names() const;

    // The event bus and the table of page-created objects.
    EventHub& events() { return events_; }
    ResourceTable& resources() { return resources_; }

    // Asks the event loop to end with `code`.
    void exit(int code);

    // Enters the event loop on the calling thread, which becomes the main
    // thread; returns the loop's exit code after the exit path has run.
    int run(RunEventHook run_event_hook);

    // Used by the builder: sets up the services in order.
    Result<void> set_up_services();

    const ThreadAffinity& affinity() const { return affinity_; }

private:
    // What the bridge dispatcher may reach of this application.
    BridgeTargets bridge_targets();
    void handle_ready();
    void dispatch_event(const RunEvent& event);
    template <class Body>
    void stop_on_exception(const char* what, Body&& body);
    Result<std::shared_ptr<Window>> create_window(const WindowDefinition& definition);
    platform::WindowOptions window_options(const WindowDefinition& definition) const;
    void handle_window_event(const std::string& label, const platform::WindowEvent& event);
    void handle_page_load(const std::string& label, const platform::PageLoad& load);
    void handle_bridge_message(const std::string& label, platform::BridgeMessage message,
                               std::unique_ptr<platform::BridgeReply> reply);
    void add_recovery(Window& window);
    PageRecovery* recovery(const std::string& label) const;
    void for_each_recovery(const std::function<void(PageRecovery&)>& action);

    // First: the members after it check the thread against it.
    ThreadAffinity affinity_;
    platform::Platform& platform_;
    AppDescription description_;
    std::vector<std::unique_ptr<Service>> services_;
    Hooks hooks_;
    paths::DirectoryEnvironment directories_;
    RunEventHook run_event_hook_;
    std::vector<std::shared_ptr<Window>> windows_;
    // After the windows: a window's recovery acts on it and goes first.
    std::map<std::string, std::unique_ptr<PageRecovery>, std::less<>> recoveries_;
    std::unique_ptr<BridgeDispatcher> bridge_;
    EventHub events_;
    ResourceTable resources_;
};

// Resolves a window definition's `url` against the local pages: a relative
// address names a local page, an absolute one is used as it stands.
std::string resolve_window_url(const std::string& url);

}  // namespace zarn::app
