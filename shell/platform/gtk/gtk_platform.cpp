#include "shell/platform/gtk/gtk_platform.h"

#include <algorithm>
#include <cmath>

#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {
namespace {

using Task = std::function<void()>;

gboolean run_posted_task(gpointer data) noexcept {
    try {
        (*static_cast<Task*>(data))();
    } catch (...) {
        // A task must not unwind into the main loop; it has no one to report to.
    }
    return G_SOURCE_REMOVE;
}

void delete_posted_task(gpointer data) noexcept { delete static_cast<Task*>(data); }

std::int32_t to_physical(int logical, int scale) { return static_cast<std::int32_t>(logical * scale); }

}  // namespace

GtkPlatform::GtkPlatform() = default;
GtkPlatform::~GtkPlatform() = default;

Result<void> GtkPlatform::initialize(AppSettings settings) {
    settings_ = std::move(settings);
    if (!g_application_id_is_valid(settings_.identifier.c_str()))
        return make_error("invalid application identifier: " + settings_.identifier);
    g_set_prgname(settings_.identifier.c_str());
    g_set_application_name(settings_.product_name.c_str());
    // Checked here so that a missing display is a start-up failure like any
    // other, not GTK's own exit inside the application's start-up.
    if (!gtk_init_check(nullptr, nullptr)) return make_error("cannot open the display");
    application_ = GObjectPtr<GtkApplication>::adopt(
        gtk_application_new(settings_.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    g_signal_connect(application_.get(), "activate", G_CALLBACK(on_activate), this);
    context_ = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new());
    configure_context();
    if (!settings_.trusted_certificate_pem.empty()) {
        GError* error = nullptr;
        GTlsCertificate* certificate =
            g_tls_certificate_new_from_pem(settings_.trusted_certificate_pem.c_str(), -1, &error);
        if (!certificate) {
            std::string message = error ? error->message : "unknown error";
            g_clear_error(&error);
            return make_error("invalid trusted certificate: " + message);
        }
        webkit_web_context_allow_tls_certificate_for_host(context_.get(), certificate,
                                                          settings_.trusted_host.c_str());
        g_object_unref(certificate);
    }
    return success();
}

void GtkPlatform::configure_context() {
    const char* scheme = settings_.local_scheme.c_str();
    webkit_web_context_register_uri_scheme(context_.get(), scheme, on_uri_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

void GtkPlatform::on_uri_scheme_request(WebKitURISchemeRequest* request, gpointer self) noexcept {
    auto* platform = static_cast<GtkPlatform*>(self);
    SchemeResponse response{"", "text/plain", 500};
    try {
        if (platform->settings_.serve_local_page)
            response = platform->settings_.serve_local_page(webkit_uri_scheme_request_get_uri(request));
    } catch (...) {
        response = SchemeResponse{"internal error", "text/plain", 500};
    }
    const auto size = static_cast<gssize>(response.body.size());
    GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* answer = webkit_uri_scheme_response_new(stream, size);
    webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status), nullptr);
    webkit_uri_scheme_response_set_content_type(answer, response.content_type.c_str());
    webkit_uri_scheme_request_finish_with_response(request, answer);
    g_object_unref(answer);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

Result<void> GtkPlatform::set_menu_bar(const Menu& menu) {
    menu_ = menu;
    has_menu_ = true;
    return success();
}

Result<std::unique_ptr<PlatformWindow>> GtkPlatform::create_window(const WindowOptions& options,
                                                                   WindowCallbacks callbacks) {
    if (!application_) return make_error("the platform is not initialized");
    auto window = GtkWindowImpl::create(*this, options, std::move(callbacks));
    if (!window) return std::move(window).error();
    windows_.push_back(window->get());
    return std::unique_ptr<PlatformWindow>(std::move(window).value());
}

void GtkPlatform::forget_window(GtkWindowImpl* window) { std::erase(windows_, window); }

Result<std::vector<Monitor>> GtkPlatform::monitors() const {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return make_error("no display");
    std::vector<Monitor> monitors;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        const int scale = gdk_monitor_get_scale_factor(monitor);
        const char* model = gdk_monitor_get_model(monitor);
        monitors.push_back(Monitor{model ? model : "monitor-" + std::to_string(i),
                                   {to_physical(area.x, scale), to_physical(area.y, scale)},
                                   {static_cast<std::uint32_t>(to_physical(area.width, scale)),
                                    static_cast<std::uint32_t>(to_physical(area.height, scale))},
                                   static_cast<double>(scale)});
    }
    return monitors;
}

Result<std::string> GtkPlatform::user_config_dir() const {
    // GLib's rule: $XDG_CONFIG_HOME when set, otherwise ~/.config.
    const char* dir = g_get_user_config_dir();
    if (!dir || !*dir) return make_error("could not find the user's configuration directory");
    return std::string(dir);
}

bool GtkPlatform::has_visible_windows() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](GtkWindowImpl* w) { return gtk_widget_get_visible(GTK_WIDGET(w->gtk_window())); });
}

void GtkPlatform::on_activate(GApplication*, gpointer self) noexcept {
    auto* platform = static_cast<GtkPlatform*>(self);
    try {
        if (!platform->ready_) {
            platform->ready_ = true;
            if (platform->callbacks_.on_ready) platform->callbacks_.on_ready();
        } else if (platform->callbacks_.on_reopen) {
            platform->callbacks_.on_reopen(platform->has_visible_windows());
        }
    } catch (...) {
        platform->exit(1);
    }
}

int GtkPlatform::run(LoopCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    GApplication* app = G_APPLICATION(application_.get());
    // Held: hiding the last window must not end the application.
    g_application_hold(app);
    const int status = g_application_run(app, 0, nullptr);
    return status != 0 && exit_code_ == 0 ? status : exit_code_;
}

void GtkPlatform::exit(int code) {
    exit_code_ = code;
    if (callbacks_.on_exit_requested) callbacks_.on_exit_requested();
    if (application_) {
        g_application_release(G_APPLICATION(application_.get()));
        g_application_quit(G_APPLICATION(application_.get()));
    }
}

void GtkPlatform::post(std::function<void()> task) {
    // An idle source always runs on a later loop iteration, never inline.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_posted_task, new Task(std::move(task)), delete_posted_task);
}

void GtkPlatform::perform_menu_action(GtkWindowImpl& window, StandardAction action) {
    GtkWindow* gtk_window = window.gtk_window();
    WebKitWebView* view = window.web_view();
    switch (action) {
        case StandardAction::Quit: exit(0); break;
        case StandardAction::CloseWindow: gtk_window_close(gtk_window); break;
        case StandardAction::Minimize: gtk_window_iconify(gtk_window); break;
        case StandardAction::Zoom:
            if (gtk_window_is_maximized(gtk_window)) gtk_window_unmaximize(gtk_window);
            else gtk_window_maximize(gtk_window);
            break;
        case StandardAction::ToggleFullScreen: {
            GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(gtk_window));
            bool full = gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN);
            if (full) gtk_window_unfullscreen(gtk_window);
            else gtk_window_fullscreen(gtk_window);
            break;
        }
        case StandardAction::Undo: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO); break;
        case StandardAction::Redo: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO); break;
        case StandardAction::Cut: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT); break;
        case StandardAction::Copy: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY); break;
        case StandardAction::Paste: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE); break;
        case StandardAction::SelectAll:
            webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
            break;
        case StandardAction::About: {
            GtkWidget* dialog = gtk_about_dialog_new();
            GtkAboutDialog* about = GTK_ABOUT_DIALOG(dialog);
            gtk_about_dialog_set_program_name(about, menu_.about.name.c_str());
            gtk_about_dialog_set_version(about, menu_.about.version.c_str());
            if (menu_.about.copyright) gtk_about_dialog_set_copyright(about, menu_.about.copyright->c_str());
            gtk_window_set_transient_for(GTK_WINDOW(dialog), gtk_window);
            g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
            gtk_widget_show(dialog);
            break;
        }
        case StandardAction::Services:
        case StandardAction::Hide:
        case StandardAction::HideOthers: break;  // no such thing on this desktop
    }
}

}  // namespace zarn::platform::gtk

#include "shell/platform/gtk/gtk_backend.h"

namespace zarn::platform::gtk {

std::unique_ptr<Platform> make_gtk_platform() { return std::make_unique<GtkPlatform>(); }

}  // namespace zarn::platform::gtk
