#pragma once
// A window-shell service: set up once while the application is built, then
// told about windows, page loads and application events, and asked to run
// page commands addressed to it ("plugin:<name>|<command>").

#include <string>
#include <string_view>
#include <vector>

#include "shell/app/command_call.h"
#include "shell/app/run_event.h"
#include "shell/core/result.h"
#include "shell/platform/new_window_request.h"
#include "shell/platform/window_events.h"
#include "shell/platform/zoom_gesture.h"

namespace zarn::app {

class App;
class Window;

class Service {
public:
    virtual ~Service() = default;

    virtual std::string_view name() const = 0;

    // `settings` is the service's entry of the configuration as JSON text
    // ("null" when it has none). A failure makes the build fail.
    virtual Result<void> setup(App& /*app*/, const std::string& /*settings*/) { return success(); }

    // Scripts this service adds to every page at document start.
    virtual std::vector<std::string> page_scripts() const { return {}; }

    // A window was created; it is not yet shown.
    virtual void on_window_created(App& /*app*/, Window& /*window*/) {}
    virtual void on_page_load(App& /*app*/, Window& /*window*/, const platform::PageLoad& /*load*/) {}
    virtual void on_event(App& /*app*/, const RunEvent& /*event*/) {}
    // A frame of `window`'s page asked for a new window, which the web view
    // refused. Returns true when the service took the address; later
    // services are then not asked.
    virtual bool on_new_window_request(App& /*app*/, Window& /*window*/,
                                       const platform::NewWindowRequest& /*request*/) {
        return false;
    }
    // The user asked, from the context menu of `window`'s web view, to
    // open the link `url` with the desktop's default handler. Returns true
    // when the service took the address; later services are then not asked.
    virtual bool on_open_link_externally(App& /*app*/, Window& /*window*/, const std::string& /*url*/) { return false; }
    // The user asked to zoom `window`'s page (a zoom key or Ctrl with the
    // wheel). Every service is told; the shell itself zooms nothing.
    virtual void on_zoom_request(App& /*app*/, Window& /*window*/, platform::ZoomChange /*change*/) {}

    // Runs `command` if the service has it and returns true; returns false,
    // leaving the call untouched, when it has no such command.
    virtual bool handle_command(App& /*app*/, std::string_view /*command*/, CommandCall& /*call*/) { return false; }
};

}  // namespace zarn::app
