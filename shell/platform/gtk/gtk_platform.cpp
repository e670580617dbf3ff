#include "shell/platform/gtk/gtk_platform.h"

#include <glib-unix.h>

#include <algorithm>
#include <csignal>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_default_handler.h"
#include "shell/platform/gtk/gtk_monitors.h"
#include "shell/platform/gtk/gtk_pixbuf.h"
#include "shell/platform/gtk/gtk_spell_checking.h"
#include "shell/platform/gtk/gtk_window.h"
#include "shell/platform/gtk/wayland_sandbox_socket.h"

namespace zarn::platform::gtk {
namespace {

using Task = std::function<void()>;

gboolean run_posted_task(gpointer data) noexcept {
    guarded("posted task", [data] { (*static_cast<Task*>(data))(); });
    return G_SOURCE_REMOVE;
}

void delete_posted_task(gpointer data) noexcept { delete static_cast<Task*>(data); }

void finish_scheme_request(WebKitURISchemeRequest* request, const SchemeResponse& response) {
    const auto size = static_cast<gssize>(response.body.size());
    auto bytes = BytesPtr::adopt(g_bytes_new(response.body.data(), response.body.size()));
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto answer = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
    webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status), nullptr);
    webkit_uri_scheme_response_set_content_type(answer.get(), response.content_type.c_str());
    webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

std::int32_t to_physical(int logical, int scale) { return static_cast<std::int32_t>(logical * scale); }

// Signals that ask the program to end: a logout, `kill`, Ctrl+C.
constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

GtkPlatform::GtkPlatform() = default;
GtkPlatform::~GtkPlatform() = default;

Result<void> GtkPlatform::initialize(AppSettings settings) {
    main_thread_.check("GtkPlatform::initialize");
    settings_ = std::move(settings);
    if (!g_application_id_is_valid(settings_.identifier.c_str()))
        return make_error("invalid application identifier: " + settings_.identifier);
    // The program's name is what assistive technologies announce (GTK's
    // accessible root is named after it) and the instance half of each X
    // window's class; the class half, which desktops match to the desktop
    // entry, is the identifier (below).
    g_set_prgname(settings_.product_name.c_str());
    g_set_application_name(settings_.product_name.c_str());
    // Checked here so that a missing display is a start-up failure like any
    // other, not GTK's own exit inside the application's start-up.
    if (!gtk_init_check(nullptr, nullptr)) return make_error("cannot open the display");
    use_default_window_icon();
    // The window's class is the identifier as it is (GDK would take the
    // program's name), so the class, the desktop entry's file name and
    // StartupWMClass, and the D-Bus name all agree. On Wayland the
    // application's windows carry the identifier as their app id.
    gdk_set_program_class(settings_.identifier.c_str());
    application_ = GObjectPtr<GtkApplication>::adopt(
        gtk_application_new(settings_.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    // Where a session manager runs, the end of the session quits the
    // application like Quit does, so the window state is saved on logout
    // even before the termination signal comes.
    g_object_set(application_.get(), "register-session", TRUE, nullptr);
    g_signal_connect(application_.get(), "startup", G_CALLBACK(on_startup), this);
    g_signal_connect(application_.get(), "activate", G_CALLBACK(on_activate), this);
    if (auto ok = create_web_context(); !ok) return ok;
    grant_notifications_ahead(context_.get(), settings_.notification_origins);
    notifications_ = std::make_unique<DesktopNotifications>(settings_.identifier, settings_.product_name);
    downloads_ = std::make_unique<Downloads>(context_.get(), settings_.download_directory, *notifications_);
    return trust_test_certificate();
}

void GtkPlatform::use_default_window_icon() {
    // Set before any window exists, so every one (the main window, the
    // About dialog, the engine's own dialogs) carries it as _NET_WM_ICON,
    // and the About dialog, given no logo, shows it as its logo. GTK takes
    // its own reference; ours keeps the picture for the life of the backend.
    default_icon_ = pixbuf_of(settings_.default_window_icon);
    if (default_icon_) gtk_window_set_default_icon(default_icon_.get());
}

Result<void> GtkPlatform::create_web_context() {
    // Website data lives in the application's own folders, which the shell
    // found. Cookies are kept in SQLite there too: the engine keeps them in
    // memory otherwise, and the user would be signed out of the hosted
    // application at every start. Without both folders nothing is kept on
    // disk rather than in a place of the engine's own choosing.
    const std::string& data_dir = settings_.data_directory;
    const std::string& cache_dir = settings_.cache_directory;
    const bool keeps_data = !data_dir.empty() && !cache_dir.empty();
    auto data = GObjectPtr<WebKitWebsiteDataManager>::adopt(
        keeps_data ? webkit_website_data_manager_new("base-data-directory", data_dir.c_str(), "base-cache-directory",
                                                     cache_dir.c_str(), nullptr)
                   : webkit_website_data_manager_new_ephemeral());
    context_ = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data.get()));
    // Pages run in bubblewrap with a filtered bus (xdg-dbus-proxy): a page
    // that takes over its web process still cannot read the user's files.
    // Only possible before the first web process starts, which is here.
    webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);
    if (auto ok = let_sandbox_reach_wayland_display(context_.get()); !ok) return ok;
    if (keeps_data) {
        g_autofree char* cookie_file = g_build_filename(data_dir.c_str(), "cookies.sqlite", nullptr);
        webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data.get()),
                                                     cookie_file, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    }

    const char* scheme = settings_.local_scheme.c_str();
    webkit_web_context_register_uri_scheme(context_.get(), scheme, on_uri_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
    // Also starts the network process now, beside the first page's load,
    // instead of when the first network request needs it.
    for (const auto& host : settings_.warm_up_hosts) webkit_web_context_prefetch_dns(context_.get(), host.c_str());
    enable_spell_checking(context_.get());
    return success();
}

Result<void> GtkPlatform::trust_test_certificate() {
    if (settings_.trusted_certificate_pem.empty()) return success();
    ErrorPtr error;
    auto certificate = GObjectPtr<GTlsCertificate>::adopt(
        g_tls_certificate_new_from_pem(settings_.trusted_certificate_pem.c_str(), -1, error.out()));
    if (!certificate) return make_error("invalid trusted certificate: " + std::string(error ? error->message : "?"));
    trusted_certificate_ = std::move(certificate);
    renew_trust();
    return success();
}

void GtkPlatform::renew_trust() {
    if (!trusted_certificate_) return;
    webkit_web_context_allow_tls_certificate_for_host(context_.get(), trusted_certificate_.get(),
                                                      settings_.trusted_host.c_str());
}

bool GtkPlatform::renew_trust_if_test_certificate(GTlsCertificate* presented, const std::string& host) {
    if (!trusted_certificate_ || !presented || host != settings_.trusted_host) return false;
    if (!g_tls_certificate_is_same(presented, trusted_certificate_.get())) return false;
    renew_trust();
    return true;
}

void GtkPlatform::on_uri_scheme_request(WebKitURISchemeRequest* request, gpointer self) noexcept {
    auto* platform = static_cast<GtkPlatform*>(self);
    // Answered on every path: a page server that fails gives a 500 page,
    // and a failure even to build that gives the engine an error instead.
    bool answered = false;
    guarded("local page request", [&] {
        SchemeResponse response{"internal error", "text/plain", 500};
        guarded("local page request", [&] {
            if (platform->settings_.serve_local_page)
                response = platform->settings_.serve_local_page(webkit_uri_scheme_request_get_uri(request));
        });
        finish_scheme_request(request, response);
        answered = true;
    });
    if (answered) return;
    ErrorPtr error = ErrorPtr::adopt(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "internal error"));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

Result<void> GtkPlatform::set_menu_bar(const Menu& menu) {
    main_thread_.check("GtkPlatform::set_menu_bar");
    menu_ = menu;
    for (GtkWindowImpl* window : windows_) window->refresh_menu_bar();
    return success();
}

Result<std::unique_ptr<PlatformWindow>> GtkPlatform::create_window(const WindowOptions& options,
                                                                   WindowCallbacks callbacks) {
    main_thread_.check("GtkPlatform::create_window");
    if (!application_) return make_error("the platform is not initialized");
    auto window = GtkWindowImpl::create(*this, options, std::move(callbacks));
    if (!window) return std::move(window).error();
    windows_.push_back(window->get());
    // A window that names its theme is the application's choice, and the
    // desktop's preference no longer overrides it.
    if (options.theme) color_scheme_watch_.reset();
    return std::unique_ptr<PlatformWindow>(std::move(window).value());
}

void GtkPlatform::report_menu_choice(const std::string& id) {
    if (callbacks_.on_menu) callbacks_.on_menu(id);
}

void GtkPlatform::forget_window(GtkWindowImpl* window) { std::erase(windows_, window); }

Result<std::vector<Monitor>> GtkPlatform::monitors() const {
    main_thread_.check("GtkPlatform::monitors");
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return make_error("no display");
    return display_monitors(display);
}

Result<void> GtkPlatform::launch_default_handler(const std::string& uri) {
    main_thread_.check("GtkPlatform::launch_default_handler");
    return gtk::launch_default_handler(uri);
}

Result<PhysicalPosition> GtkPlatform::cursor_position() const {
    main_thread_.check("GtkPlatform::cursor_position");
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return make_error("no display");
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return make_error("no pointer device");
    // GDK reports the pointer in logical pixels; the monitor under it says
    // how many physical pixels each one is.
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    const int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return PhysicalPosition{to_physical(x, scale), to_physical(y, scale)};
}

bool GtkPlatform::has_visible_windows() const {
    return std::any_of(windows_.begin(), windows_.end(), [](const GtkWindowImpl* window) {
        auto visible = window->is_visible();
        return visible && *visible;
    });
}

void GtkPlatform::on_startup(GApplication* application, gpointer self) noexcept {
    // Only the primary instance starts up. It is held so that hiding the
    // last window does not end it; a launch that is handed over to a
    // running instance never gets here and ends as soon as it has done so.
    auto* platform = static_cast<GtkPlatform*>(self);
    guarded("application startup", [application, platform] {
        g_application_hold(application);
        platform->started_ = true;
        platform->held_ = true;
        guarded("desktop colour scheme", [platform] { platform->follow_desktop_color_scheme(); });
    });
}

void GtkPlatform::on_activate(GApplication*, gpointer self) noexcept {
    auto* platform = static_cast<GtkPlatform*>(self);
    guarded("application activate", [platform] {
        if (!platform->ready_) {
            platform->ready_ = true;
            if (platform->callbacks_.on_ready) platform->callbacks_.on_ready();
        } else if (platform->callbacks_.on_reopen) {
            platform->callbacks_.on_reopen(platform->has_visible_windows());
        }
    });
}

gboolean GtkPlatform::on_termination_signal(gpointer self) noexcept {
    auto* platform = static_cast<GtkPlatform*>(self);
    guarded("termination signal", [platform] { platform->exit(0); });
    return G_SOURCE_CONTINUE;
}

int GtkPlatform::run(LoopCallbacks callbacks) {
    main_thread_.check("GtkPlatform::run");
    callbacks_ = std::move(callbacks);
    std::vector<guint> signal_sources;
    for (int signal : kTerminationSignals)
        signal_sources.push_back(g_unix_signal_add(signal, on_termination_signal, this));
    // The system's own view of the network: GLib's monitor follows the
    // routes (or the network manager where one runs).
    GNetworkMonitor* network = g_network_monitor_get_default();
    const gulong network_handler = g_signal_connect(network, "network-changed", G_CALLBACK(on_network_changed), this);
    const int status = g_application_run(G_APPLICATION(application_.get()), 0, nullptr);
    g_signal_handler_disconnect(network, network_handler);
    for (guint source : signal_sources) g_source_remove(source);
    if (!started_) {
        if (callbacks_.on_forwarded) callbacks_.on_forwarded();
        return 0;
    }
    return status != 0 && exit_code_ == 0 ? status : exit_code_;
}

void GtkPlatform::exit(int code) {
    main_thread_.check("GtkPlatform::exit");
    // Quit, then a signal before the loop has ended: one exit is enough.
    if (exiting_) return;
    exiting_ = true;
    exit_code_ = code;
    if (callbacks_.on_exit_requested) callbacks_.on_exit_requested();
    if (!application_) return;
    if (held_) {
        held_ = false;
        g_application_release(G_APPLICATION(application_.get()));
    }
    g_application_quit(G_APPLICATION(application_.get()));
}

void GtkPlatform::on_network_changed(GNetworkMonitor*, gboolean available, gpointer self) noexcept {
    auto* platform = static_cast<GtkPlatform*>(self);
    guarded("network changed", [platform, available] {
        debug_log([available] { return std::string("network changed: ") + (available ? "available" : "unavailable"); });
        if (platform->callbacks_.on_network_changed) platform->callbacks_.on_network_changed(available != FALSE);
    });
}

void GtkPlatform::on_network_process_exited() {
    // The engine keeps certificate exceptions in the network process, so
    // the next one must be told again. It learns of the end through its
    // own connection, shortly after this: told at once, the old process
    // would get the message. Pages are restarted after that, too.
    post_after(std::chrono::milliseconds(250), [this] {
        renew_trust();
        if (callbacks_.on_network_process_exited) callbacks_.on_network_process_exited();
    });
}

void GtkPlatform::post_after(std::chrono::milliseconds delay, std::function<void()> task) {
    main_thread_.check("GtkPlatform::post_after");
    const auto ms = static_cast<guint>(std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0, G_MAXUINT));
    g_timeout_add_full(G_PRIORITY_DEFAULT, ms, run_posted_task, new Task(std::move(task)), delete_posted_task);
}

void GtkPlatform::post(std::function<void()> task) {
    // An idle source always runs on a later loop iteration, never inline.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_posted_task, new Task(std::move(task)), delete_posted_task);
}

}  // namespace zarn::platform::gtk
