#pragma once
// The one interface between the platform-neutral shell and a windowing
// backend (GTK + WebKitGTK, or the in-memory fake). Only plain values cross
// it. A backend is created on the main thread and used only there, except
// `post`, which any thread may call.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/core/result.h"
#include "shell/core/rgba_image.h"
#include "shell/platform/bridge_message.h"
#include "shell/platform/download_request.h"
#include "shell/platform/geometry.h"
#include "shell/platform/menu_model.h"
#include "shell/platform/new_window_request.h"
#include "shell/platform/permission_request.h"
#include "shell/platform/platform_window.h"
#include "shell/platform/window_events.h"
#include "shell/platform/window_options.h"
#include "shell/platform/zoom_gesture.h"

namespace zarn::platform {

// What the backend reports about one window and its web view.
struct WindowCallbacks {
    std::function<void(const WindowEvent&)> on_event;
    std::function<void(const PageLoad&)> on_page_load;
    std::function<void(BridgeMessage, std::unique_ptr<BridgeReply>)> on_bridge_message;
    // The page asked for a new window or browsing context (a target="_blank"
    // navigation, window.open). The backend never opens one: it refuses the
    // request and reports it here. Returns true when the shell took the
    // address; the backend logs a request nobody took as dropped.
    std::function<bool(const NewWindowRequest&)> on_new_window_request;
    // The user chose "Open Link in Browser" from the web view's context menu
    // on a link to `url` (http, https, mailto or tel), the engine's
    // canonical address. The backend opens nothing itself.
    std::function<void(const std::string& url)> on_open_link_externally;
    // A top-level load failed (see LoadFailure). Returns true when the shell
    // takes care of it; the backend then shows nothing of its own for it and
    // the previous page stays until the shell loads another.
    std::function<bool(const LoadFailure&)> on_load_failed;
    // The web view's page process ended; the view is empty until it loads
    // or reloads a page, which starts a new process.
    std::function<void(WebProcessExit)> on_web_process_exited;
    // The user asked to zoom the page: Ctrl with plus, minus or 0, or Ctrl
    // with the wheel (one report per step). The backend handles these keys
    // itself; the page never sees them.
    std::function<void(ZoomChange)> on_zoom_request;
    // A page of the view asked for a permission; true grants it. Without a
    // handler, and for a kind the backend does not know, it is denied.
    std::function<bool(const PermissionRequest&)> on_permission_request;
    // A page of the view, or the user, asked to save a file: the answer is
    // the name to save it under, or nothing to refuse it. Without a handler
    // every download is refused.
    std::function<DownloadDecision(const DownloadRequest&)> on_download_request;
};

struct SchemeResponse {
    std::string body;
    std::string content_type;
    int status = 200;
};

// Application-wide settings and callbacks, fixed when the backend starts.
struct AppSettings {
    std::string identifier;    // application id, also the single-instance key
    std::string product_name;  // the name the desktop shows for the application
    // The icon of every window and dialog that has none of its own, and the
    // About dialog's logo; empty for the toolkit's generic one.
    RgbaImage default_window_icon;
    std::string local_scheme;  // scheme the local pages are served under
    std::function<SchemeResponse(const std::string& uri)> serve_local_page;
    // A certificate (PEM text) the web views trust for `trusted_host`; empty
    // in release builds.
    std::string trusted_certificate_pem;
    std::string trusted_host;
    // The application's own folders for website data (cookies, local
    // storage) and for the engine's caches, found by the shell; either
    // may be created. Empty when the user's environment gives no such
    // folder: the web views then keep no website data on disk.
    std::string data_directory;
    std::string cache_directory;
    // Hosts the application visits right after start-up: the backend
    // resolves them while the first page loads.
    std::vector<std::string> warm_up_hosts;
    // Origins whose pages may show desktop notifications: granted before
    // they ask, by exact origin, frames included; every other origin that
    // asks is reported through on_permission_request.
    std::vector<std::string> notification_origins;
    // The folder admitted downloads are saved in, found by the shell; it
    // may be created. Empty when the environment gives none: downloads
    // then fail.
    std::string download_directory;
};

struct LoopCallbacks {
    std::function<void()> on_ready;  // the loop runs and windows may be created
    std::function<void(bool has_visible_windows)> on_reopen;
    // A menu bar item was chosen; the id is the item's own id, which for a
    // standard item is standard_action_id of its action, reported before the
    // backend performs the action.
    std::function<void(const std::string& action_id)> on_menu;
    std::function<void()> on_exit_requested;  // before the loop ends
    // This launch found the application already running and handed itself
    // over as a re-open there; the loop did not run and nothing else is
    // reported. `run` then returns 0.
    std::function<void()> on_forwarded;
    // The system's network configuration changed; `available` tells whether
    // it now reaches a network at all.
    std::function<void(bool available)> on_network_changed;
    // The process that does the network work of every web view ended; the
    // engine starts a new one for the next load, but the pages shown lost
    // their connections.
    std::function<void()> on_network_process_exited;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual Result<void> initialize(AppSettings settings) = 0;
    // The application's menu bar: every window shows it, now and later,
    // unless the window has a bar of its own.
    virtual Result<void> set_menu_bar(const Menu& menu) = 0;
    virtual Result<std::unique_ptr<PlatformWindow>> create_window(const WindowOptions& options,
                                                                  WindowCallbacks callbacks) = 0;
    virtual Result<std::vector<Monitor>> monitors() const = 0;
    // Whether the program can read where its windows are and put them
    // somewhere. False on Wayland, where only the compositor knows and
    // decides: positions then read as 0, 0 and moves do nothing.
    virtual bool places_windows() const = 0;
    // Whether a later launch of the program reaches this process as a
    // re-open. False when the application could not register as the single
    // instance (no usable session bus): a later launch then starts a process
    // of its own, and nothing could show a hidden window again. Known once
    // the loop runs; true before.
    virtual bool is_single_instance() const = 0;
    // Where the pointer is, in desktop coordinates (physical pixels); an
    // error when the desktop has no pointer device.
    virtual Result<PhysicalPosition> cursor_position() const = 0;

    // Runs the event loop on the calling (main) thread until `exit` is
    // called, or until the system asks the program to end (SIGTERM, SIGINT,
    // SIGHUP), which takes the same path as `exit(0)`; returns the exit code.
    virtual int run(LoopCallbacks callbacks) = 0;
    virtual void exit(int code) = 0;
    // Ends the program as the user's Quit does: each window's page may
    // first ask its user to stay (its beforeunload), and only then does the
    // same path as `exit(0)` run. Main-thread only.
    virtual void quit() = 0;

    // Opens `uri` with the desktop's default handler for its scheme, the
    // way the desktop itself does (a sandboxed program through the desktop
    // portal). Fails with the reason when no handler can be started.
    // Main-thread only.
    virtual Result<void> launch_default_handler(const std::string& uri) = 0;

    // Runs `task` on the main thread, from any thread.
    virtual void post(std::function<void()> task) = 0;
    // Runs `task` on the main thread once `delay` has passed, measured on
    // the monotonic clock. Main-thread only.
    virtual void post_after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};

}  // namespace zarn::platform
