#include "shell/platform/gtk/gtk_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/platform/gtk/bench_marker.h"
#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_about_dialog.h"
#include "shell/platform/gtk/gtk_bridge.h"
#include "shell/platform/gtk/gtk_context_menu.h"
#include "shell/platform/gtk/gtk_menu_bar.h"
#include "shell/platform/gtk/gtk_new_window_policy.h"
#include "shell/platform/gtk/gtk_permission_requests.h"
#include "shell/platform/gtk/gtk_platform.h"
#include "shell/platform/gtk/gtk_zoom_gestures.h"

namespace zarn::platform::gtk {
namespace {

int to_logical(double physical, int scale) { return static_cast<int>(std::lround(physical / scale)); }

std::uint32_t to_physical_size(int logical, int scale) {
    return static_cast<std::uint32_t>(std::max(0, logical) * scale);
}

void add_page_script(WebKitUserContentManager* manager, const std::string& source) {
    auto script =
        UserScriptPtr::adopt(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager, script.get());
}

void apply_background(WebKitWebView* view, const std::optional<Rgba>& color) {
    if (!color) return;
    const GdkRGBA rgba{color->red / 255.0, color->green / 255.0, color->blue / 255.0, color->alpha / 255.0};
    webkit_web_view_set_background_color(view, &rgba);
}

// GTK 3 keeps one dark-theme preference for the whole application: the
// latest window that names a theme sets it for all.
void apply_theme(const std::optional<Theme>& theme) {
    if (!theme) return;
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 static_cast<gboolean>(*theme == Theme::Dark), nullptr);
}

void apply_size_limits(GtkWindow* window, const WindowOptions& options, int menu_bar_height) {
    if (!options.min_width && !options.min_height && !options.max_width && !options.max_height) return;
    GdkGeometry geometry{};
    int hints = 0;
    if (options.min_width || options.min_height) {
        geometry.min_width = static_cast<int>(options.min_width.value_or(0));
        geometry.min_height = static_cast<int>(options.min_height.value_or(0)) + menu_bar_height;
        hints |= GDK_HINT_MIN_SIZE;
    }
    if (options.max_width || options.max_height) {
        geometry.max_width = static_cast<int>(options.max_width.value_or(G_MAXSHORT));
        geometry.max_height = static_cast<int>(options.max_height.value_or(G_MAXSHORT)) + menu_bar_height;
        hints |= GDK_HINT_MAX_SIZE;
    }
    gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
}

}  // namespace

GtkWindowImpl::GtkWindowImpl(GtkPlatform& platform, std::string label, WindowCallbacks callbacks)
    : platform_(platform), label_(std::move(label)), callbacks_(std::move(callbacks)) {}

Result<std::unique_ptr<GtkWindowImpl>> GtkWindowImpl::create(GtkPlatform& platform, const WindowOptions& options,
                                                             WindowCallbacks callbacks) {
    platform.main_thread().check("GtkWindowImpl::create");
    if (!gdk_display_get_default()) return make_error("no display to open a window on");
    std::unique_ptr<GtkWindowImpl> window(new GtkWindowImpl(platform, options.label, std::move(callbacks)));
    window->build(options);
    return window;
}

void GtkWindowImpl::build(const WindowOptions& options) {
    // GTK owns a toplevel until it is destroyed; our own reference keeps the
    // pointer valid after that, so a destroyed window is detected, not used.
    window_ = GObjectPtr<GtkWindow>::retain(GTK_WINDOW(gtk_application_window_new(platform_.application())));
    GtkWindow* top = window();
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(top), FALSE);
    gtk_window_set_title(top, options.title.c_str());
    gtk_window_set_resizable(top, options.resizable);
    gtk_window_set_decorated(top, options.decorations);
    gtk_window_set_deletable(top, options.closable);
    gtk_window_set_skip_taskbar_hint(top, options.skip_taskbar);
    gtk_window_set_keep_above(top, options.always_on_top);
    always_on_top_ = options.always_on_top;
    maximizable_ = options.maximizable;
    minimizable_ = options.minimizable;
    gtk_window_set_keep_below(top, options.always_on_bottom);
    gtk_window_set_focus_on_map(top, options.focus);
    gtk_window_set_accept_focus(top, options.focusable);
    if (options.visible_on_all_workspaces) gtk_window_stick(top);
    apply_theme(options.theme);

    create_web_view(options);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    content_box_ = box;
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(web_view_.get()), TRUE, TRUE, 0);
    refresh_menu_bar();
    gtk_container_add(GTK_CONTAINER(top), box);
    gtk_widget_show_all(box);

    const int extra = menu_bar_height();
    gtk_window_set_default_size(top, static_cast<int>(std::lround(options.width)),
                                static_cast<int>(std::lround(options.height)) + extra);
    apply_size_limits(top, options, extra);
    if (options.x && options.y) {
        gtk_window_move(top, static_cast<int>(*options.x), static_cast<int>(*options.y));
    } else if (options.center) {
        gtk_window_set_position(top, GTK_WIN_POS_CENTER);
    }
    if (options.maximized) gtk_window_maximize(top);
    if (options.fullscreen) gtk_window_fullscreen(top);

    connect_signals();
    install_new_window_policy(web_view_.get(), callbacks_.on_new_window_request);
    install_context_menu(web_view_.get(), callbacks_.on_open_link_externally);
    install_zoom_gestures(top, web_view_.get(), callbacks_.on_zoom_request);
    install_permission_policy(web_view_.get(), callbacks_.on_permission_request);
    platform_.notifications().attach(web_view_.get());
}

void GtkWindowImpl::create_web_view(const WindowOptions& options) {
    content_manager_ = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    for (const auto& script : options.page_scripts) add_page_script(content_manager_.get(), script);
    install_bridge(content_manager_.get(), &callbacks_);

    web_view_ = GObjectPtr<WebKitWebView>::retain(WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", platform_.web_context(), "user-content-manager",
                     content_manager_.get(), "is-ephemeral", static_cast<gboolean>(options.incognito), nullptr)));
    // Before the first frame, so a dark page does not open on a white flash.
    apply_background(web_view_.get(), options.background_color);
    WebKitSettings* settings = webkit_web_view_get_settings(web_view_.get());
    webkit_settings_set_enable_developer_extras(settings, options.devtools);
    webkit_settings_set_enable_javascript(settings, !options.javascript_disabled);
    if (options.user_agent) webkit_settings_set_user_agent(settings, options.user_agent->c_str());
    // The engine starts the page's process at the first load, and that start
    // is the longest step before the page shows, so it goes first: the menu
    // bar and the rest of the window are built while it runs. The view's
    // signals are connected later in this same turn of the loop, before the
    // engine can emit any of them.
    webkit_web_view_load_uri(web_view_.get(), options.url.c_str());
}

void GtkWindowImpl::connect_signals() {
    g_signal_connect(window(), "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window(), "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window(), "focus-in-event", G_CALLBACK(on_focus_change), this);
    g_signal_connect(window(), "focus-out-event", G_CALLBACK(on_focus_change), this);
    g_signal_connect(window(), "notify::scale-factor", G_CALLBACK(on_scale_factor), this);
    g_signal_connect(window(), "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(web_view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(web_view_.get(), "load-failed", G_CALLBACK(on_load_failed), this);
    g_signal_connect(web_view_.get(), "load-failed-with-tls-errors", G_CALLBACK(on_tls_failure), this);
    g_signal_connect(web_view_.get(), "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
}

GtkWindowImpl::~GtkWindowImpl() {
    platform_.main_thread().check("GtkWindowImpl::~GtkWindowImpl");
    platform_.forget_window(this);
    if (popup_) gtk_widget_destroy(popup_.get());
    // Nothing may call back into this object once it is gone.
    if (content_manager_) g_signal_handlers_disconnect_by_data(content_manager_.get(), &callbacks_);
    if (web_view_) g_signal_handlers_disconnect_by_data(web_view_.get(), this);
    if (window_) {
        g_signal_handlers_disconnect_by_data(window_.get(), this);
        if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
    }
}

int GtkWindowImpl::menu_bar_height() const {
    if (!menu_bar_) return 0;
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_height(menu_bar_, &minimum, &natural);
    return natural;
}

Result<void> GtkWindowImpl::check_alive() const {
    platform_.main_thread().check("GtkWindowImpl");
    if (destroyed_) return make_error("the window " + label_ + " is gone");
    return success();
}

GdkWindowState GtkWindowImpl::window_state() const {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()));
    return gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

// ---- Queries -------------------------------------------------------------

Result<std::string> GtkWindowImpl::title() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const char* text = gtk_window_get_title(window());
    return std::string(text ? text : "");
}

Result<PhysicalSize> GtkWindowImpl::inner_size() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    int width = 0;
    int height = 0;
    gtk_window_get_size(window(), &width, &height);
    return PhysicalSize{to_physical_size(width, scale), to_physical_size(height - menu_bar_height(), scale)};
}

Result<PhysicalSize> GtkWindowImpl::outer_size() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()));
    if (!gdk) {
        int width = 0;
        int height = 0;
        gtk_window_get_size(window(), &width, &height);
        return PhysicalSize{to_physical_size(width, scale), to_physical_size(height, scale)};
    }
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    return PhysicalSize{to_physical_size(frame.width, scale), to_physical_size(frame.height, scale)};
}

Result<PhysicalPosition> GtkWindowImpl::inner_position() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()));
    int x = 0;
    int y = 0;
    if (gdk) gdk_window_get_origin(gdk, &x, &y);
    else gtk_window_get_position(window(), &x, &y);
    return PhysicalPosition{x * scale, (y + menu_bar_height()) * scale};
}

Result<PhysicalPosition> GtkWindowImpl::outer_position() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()));
    if (!gdk) {
        int x = 0;
        int y = 0;
        gtk_window_get_position(window(), &x, &y);
        return PhysicalPosition{x * scale, y * scale};
    }
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    return PhysicalPosition{frame.x * scale, frame.y * scale};
}

Result<double> GtkWindowImpl::scale_factor() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(window())));
}

Result<bool> GtkWindowImpl::is_maximized() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return static_cast<bool>(gtk_window_is_maximized(window()));
}

Result<bool> GtkWindowImpl::is_minimized() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return (window_state() & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

Result<bool> GtkWindowImpl::is_fullscreen() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return (window_state() & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

Result<bool> GtkWindowImpl::is_decorated() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return static_cast<bool>(gtk_window_get_decorated(window()));
}

Result<bool> GtkWindowImpl::is_visible() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(window())));
}

Result<bool> GtkWindowImpl::is_resizable() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return static_cast<bool>(gtk_window_get_resizable(window()));
}

Result<bool> GtkWindowImpl::is_focused() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    return static_cast<bool>(gtk_window_is_active(window()));
}

// ---- Commands ------------------------------------------------------------

Result<void> GtkWindowImpl::show() {
    if (auto ok = check_alive(); !ok) return ok;
    // A window manager places a re-mapped window anew; put it back where
    // the user left it.
    if (!gtk_widget_get_visible(GTK_WIDGET(window())) && position_when_hidden_) {
        gtk_window_move(window(), position_when_hidden_->x, position_when_hidden_->y);
    }
    gtk_widget_show(GTK_WIDGET(window()));
    return success();
}

Result<void> GtkWindowImpl::hide() {
    if (auto ok = check_alive(); !ok) return ok;
    if (gtk_widget_get_visible(GTK_WIDGET(window()))) {
        int x = 0;
        int y = 0;
        gtk_window_get_position(window(), &x, &y);
        position_when_hidden_ = LogicalPoint{x, y};
    }
    gtk_widget_hide(GTK_WIDGET(window()));
    return success();
}

Result<void> GtkWindowImpl::focus() {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_present(window());
    return success();
}

Result<void> GtkWindowImpl::set_title(const std::string& title) {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_set_title(window(), title.c_str());
    return success();
}

Result<void> GtkWindowImpl::set_decorations(bool decorations) {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_set_decorated(window(), decorations);
    return success();
}

Result<void> GtkWindowImpl::set_outer_position(PhysicalPosition position) {
    if (auto ok = check_alive(); !ok) return ok;
    position_when_hidden_.reset();
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    gtk_window_move(window(), to_logical(position.x, scale), to_logical(position.y, scale));
    return success();
}

Result<void> GtkWindowImpl::set_inner_size(PhysicalSize size) {
    if (auto ok = check_alive(); !ok) return ok;
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window()));
    gtk_window_resize(window(), std::max(1, to_logical(size.width, scale)),
                      std::max(1, to_logical(size.height, scale)) + menu_bar_height());
    return success();
}

Result<void> GtkWindowImpl::maximize() {
    if (auto ok = check_alive(); !ok) return ok;
    gtk_window_maximize(window());
    return success();
}

Result<void> GtkWindowImpl::set_fullscreen(bool fullscreen) {
    if (auto ok = check_alive(); !ok) return ok;
    if (fullscreen) gtk_window_fullscreen(window());
    else gtk_window_unfullscreen(window());
    return success();
}

Result<void> GtkWindowImpl::close() {
    if (auto ok = check_alive(); !ok) return ok;
    // The same close request as the title bar's button: handlers may keep
    // the window.
    gtk_window_close(window());
    return success();
}

Result<void> GtkWindowImpl::evaluate_script(const std::string& script) {
    if (auto ok = check_alive(); !ok) return ok;
    webkit_web_view_evaluate_javascript(web_view_.get(), script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
    return success();
}

Result<void> GtkWindowImpl::load_url(const std::string& url) {
    if (auto ok = check_alive(); !ok) return ok;
    webkit_web_view_load_uri(web_view_.get(), url.c_str());
    return success();
}

Result<void> GtkWindowImpl::reload() {
    if (auto ok = check_alive(); !ok) return ok;
    webkit_web_view_reload(web_view_.get());
    return success();
}

Result<std::string> GtkWindowImpl::url() const {
    if (auto ok = check_alive(); !ok) return ok.error();
    const char* uri = webkit_web_view_get_uri(web_view_.get());
    return std::string(uri ? uri : "");
}

Result<void> GtkWindowImpl::deliver_page_event(const std::string& delivery_json) {
    if (auto ok = check_alive(); !ok) return ok;
    gtk::deliver_page_event(web_view_.get(), delivery_json);
    return success();
}

// ---- Menu actions --------------------------------------------------------

void GtkWindowImpl::perform(StandardAction action) {
    choose_standard_item(MenuItem{"", std::nullopt, action, true, false, {}});
}

void GtkWindowImpl::choose_standard_item(const MenuItem& item) {
    if (!check_alive()) return;
    platform_.report_menu_choice(menu_item_id(item));
    run_action(item.action);
}

void GtkWindowImpl::run_action(StandardAction action) {
    if (!check_alive()) return;  // the shell may have closed the window
    GtkWindow* top = window();
    WebKitWebView* view = web_view_.get();
    switch (action) {
        case StandardAction::Quit: platform_.exit(0); break;
        case StandardAction::CloseWindow: (void)close(); break;
        case StandardAction::Minimize: gtk_window_iconify(top); break;
        case StandardAction::Zoom:
            if (gtk_window_is_maximized(top)) gtk_window_unmaximize(top);
            else gtk_window_maximize(top);
            break;
        case StandardAction::ToggleFullScreen:
            (void)set_fullscreen((window_state() & GDK_WINDOW_STATE_FULLSCREEN) == 0);
            break;
        case StandardAction::Undo: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO); break;
        case StandardAction::Redo: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO); break;
        case StandardAction::Cut: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT); break;
        case StandardAction::Copy: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY); break;
        case StandardAction::Paste: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE); break;
        case StandardAction::SelectAll:
            webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
            break;
        case StandardAction::About:
            if (const Menu* menu = platform_.menu()) show_about_dialog(menu->about, top);
            break;
        case StandardAction::Services:
        case StandardAction::Hide:
        case StandardAction::HideOthers: break;  // no such thing on this desktop
    }
}

// ---- Menus ---------------------------------------------------------------

void GtkWindowImpl::refresh_menu_bar() {
    platform_.main_thread().check("GtkWindowImpl::refresh_menu_bar");
    if (destroyed_ || !content_box_) return;
    if (menu_bar_) gtk_widget_destroy(menu_bar_);
    menu_bar_ = nullptr;
    if (menu_keys_) gtk_window_remove_accel_group(window(), menu_keys_.get());
    menu_keys_.reset();
    const Menu* menu = own_menu_ ? &*own_menu_ : platform_.menu();
    if (!menu) return;
    menu_keys_ = GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
    gtk_window_add_accel_group(window(), menu_keys_.get());
    auto choice = std::make_shared<MenuChoice>();
    choice->standard = [this](const MenuItem& item) { choose_standard_item(item); };
    choice->custom = [this](const std::string& id) { platform_.report_menu_choice(id); };
    menu_bar_ = build_menu_bar(*menu, std::move(choice), menu_keys_.get());
    gtk_box_pack_start(GTK_BOX(content_box_), menu_bar_, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(content_box_), menu_bar_, 0);
    gtk_widget_show_all(menu_bar_);
}

Result<void> GtkWindowImpl::set_menu_bar(std::optional<Menu> menu) {
    if (auto ok = check_alive(); !ok) return ok;
    own_menu_ = std::move(menu);
    refresh_menu_bar();
    return success();
}

Result<void> GtkWindowImpl::popup_menu(const Submenu& menu, std::optional<PopupPosition> at,
                                       std::function<void(const std::string& id)> on_chosen) {
    if (auto ok = check_alive(); !ok) return ok;
    GtkWidget* top = GTK_WIDGET(window());
    GdkWindow* surface = gtk_widget_get_window(top);
    if (!gtk_widget_get_visible(top) || !surface) return make_error("the window " + label_ + " is hidden");

    // The chosen item is reported to the caller, not to the application's
    // menu handler; a standard item then runs its action here.
    auto report = std::make_shared<std::function<void(const std::string&)>>(std::move(on_chosen));
    auto choice = std::make_shared<MenuChoice>();
    choice->standard = [this, report](const MenuItem& item) {
        if (*report) (*report)(menu_item_id(item));
        run_action(item.action);
    };
    choice->custom = [report](const std::string& id) {
        if (*report) (*report)(id);
    };
    if (popup_) gtk_widget_destroy(popup_.get());
    popup_ = GObjectPtr<GtkWidget>::retain(build_context_menu(menu, std::move(choice)));
    GtkWidget* view = GTK_WIDGET(web_view_.get());
    gtk_menu_attach_to_widget(GTK_MENU(popup_.get()), view, nullptr);
    gtk_widget_show_all(popup_.get());

    // The point in the toplevel's coordinates: `at` is in the web view's.
    int x = 0;
    int y = 0;
    if (at) {
        gtk_widget_translate_coordinates(view, top, static_cast<int>(std::lround(at->x)),
                                         static_cast<int>(std::lround(at->y)), &x, &y);
    } else if (GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(top))) {
        gdk_window_get_device_position(surface, gdk_seat_get_pointer(seat), &x, &y, nullptr);
    }
    GdkRectangle point{x, y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(popup_.get()), surface, &point, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           nullptr);
    return success();
}

// ---- Signals -------------------------------------------------------------

gboolean GtkWindowImpl::on_delete(GtkWidget*, GdkEvent*, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    bool prevented = false;
    bool handled = false;
    guarded("window delete-event", [&] {
        if (window->callbacks_.on_event) window->callbacks_.on_event(CloseRequested{prevented});
        handled = true;
    });
    // A handler that failed half-way must not lose the window.
    return prevented || !handled ? TRUE : FALSE;
}

gboolean GtkWindowImpl::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window configure-event", [window] {
        auto position = window->outer_position();
        auto size = window->inner_size();
        if (!position || !size || !window->callbacks_.on_event) return;
        if (*position != window->last_position_) {
            window->last_position_ = *position;
            window->callbacks_.on_event(Moved{*position});
        }
        if (*size != window->last_size_) {
            window->last_size_ = *size;
            window->callbacks_.on_event(Resized{*size});
        }
    });
    return FALSE;
}

gboolean GtkWindowImpl::on_focus_change(GtkWidget*, GdkEventFocus* event, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window focus event", [window, event] {
        if (window->callbacks_.on_event) window->callbacks_.on_event(Focused{event->in != 0});
    });
    return FALSE;
}

void GtkWindowImpl::on_scale_factor(GObject*, GParamSpec*, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window scale-factor", [window] {
        auto scale = window->scale_factor();
        auto size = window->inner_size();
        if (scale && size && window->callbacks_.on_event)
            window->callbacks_.on_event(ScaleFactorChanged{*scale, *size});
    });
}

void GtkWindowImpl::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("web view load-changed", [window, view, event] {
        if (event == WEBKIT_LOAD_STARTED) window->load_failed_ = false;
        if (event != WEBKIT_LOAD_COMMITTED && event != WEBKIT_LOAD_FINISHED) return;
        // The engine ends a failed load as well; no page finished loading
        // then.
        if (event == WEBKIT_LOAD_FINISHED && std::exchange(window->load_failed_, false)) return;
        if (event == WEBKIT_LOAD_FINISHED) mark_page_loaded(view);
        const char* uri = webkit_web_view_get_uri(view);
        debug_log([&] {
            return std::string(event == WEBKIT_LOAD_COMMITTED ? "load committed: " : "load finished: ") +
                   (uri ? uri : "");
        });
        PageLoad load{uri ? uri : "",
                      event == WEBKIT_LOAD_COMMITTED ? PageLoadStage::Started : PageLoadStage::Finished};
        if (event == WEBKIT_LOAD_COMMITTED) window->platform_.page_committed();
        if (window->callbacks_.on_page_load) window->callbacks_.on_page_load(load);
    });
}

void GtkWindowImpl::on_destroy(GtkWidget*, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("window destroy", [window] {
        window->destroyed_ = true;
        if (window->callbacks_.on_event) window->callbacks_.on_event(Destroyed{});
    });
}

}  // namespace zarn::platform::gtk
