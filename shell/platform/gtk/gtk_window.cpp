// A window's life: making the toplevel and its parts from the options,
// the checks every entry point makes, and taking it all down again.

#include "shell/platform/gtk/gtk_window.h"

#include <cmath>
#include <utility>

#include "shell/platform/gtk/bench_marker.h"
#include "shell/platform/gtk/gtk_context_menu.h"
#include "shell/platform/gtk/gtk_desktop_notifications.h"
#include "shell/platform/gtk/gtk_download_policy.h"
#include "shell/platform/gtk/gtk_drop_navigation_guard.h"
#include "shell/platform/gtk/gtk_file_drops.h"
#include "shell/platform/gtk/gtk_new_window_policy.h"
#include "shell/platform/gtk/gtk_permission_requests.h"
#include "shell/platform/gtk/gtk_save_items.h"
#include "shell/platform/gtk/gtk_zoom_gestures.h"
#include "shell/platform/gtk/wayland_app_id.h"

namespace zarn::platform::gtk {
namespace {

// GTK 3 keeps one dark-theme preference for the whole application: the
// latest window that names a theme sets it for all.
void apply_theme(const std::optional<Theme>& theme) {
    // A window that names no theme leaves the preference as it stands, perhaps set by an earlier
    // window.
    if (!theme) return;
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 static_cast<gboolean>(*theme == Theme::Dark), nullptr);
}

// The options limit the content area while GTK limits the whole toplevel, so the menu bar's height
// is added to both bounds. With a bar of 30, a minimum height of 300 becomes 330.
void apply_size_limits(GtkWindow* window, const WindowOptions& options, int menu_bar_height) {
    if (!options.min_width && !options.min_height && !options.max_width && !options.max_height) return;
    GdkGeometry geometry{};
    int hints = 0;
    if (options.min_width || options.min_height) {
        // One given side sets the hint for both, so the other needs a harmless value: 0 here, and
        // G_MAXSHORT (32767) for a maximum.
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

GtkWindowImpl::GtkWindowImpl(GtkWindowHost& host, std::string label, WindowCallbacks callbacks)
    : host_(host), label_(std::move(label)), callbacks_(std::move(callbacks)) {}

Result<std::unique_ptr<GtkWindowImpl>> GtkWindowImpl::create(GtkWindowHost& host, const WindowOptions& options,
                                                             WindowCallbacks callbacks) {
    host.main_thread().check("GtkWindowImpl::create");
    // Tested before any widget is made, since GTK cannot create a toplevel without a display.
    if (!gdk_display_get_default()) return make_error("no display to open a window on");
    std::unique_ptr<GtkWindowImpl> window(new GtkWindowImpl(host, options.label, std::move(callbacks)));
    window->build(options);
    return window;
}

// Builds the toplevel from the inside out: the web view, the box around it, the menu bar, then the
// sizes that depend on the bar, and last the signals and policies that need both window and view.
// Nothing in this function shows the toplevel itself.
void GtkWindowImpl::build(const WindowOptions& options) {
    // GTK owns a toplevel until it is destroyed; our own reference keeps the
    // pointer valid after that, so a destroyed window is detected, not used.
    window_ = GObjectPtr<GtkWindow>::retain(GTK_WINDOW(gtk_application_window_new(host_.application())));
    GtkWindow* top = window();
    // GTK would otherwise draw the application's menu bar by itself, next to the one this window
    // packs into its own box.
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

    // Read only after refresh_menu_bar and show_all, because the sizes below have to include the
    // bar the window really has.
    const int extra = menu_bar_height();
    // The options give the content's size: a height of 599.6 rounds to 600, and a bar of 30 makes
    // the toplevel 630 high.
    gtk_window_set_default_size(top, static_cast<int>(std::lround(options.width)),
                                static_cast<int>(std::lround(options.height)) + extra);
    apply_size_limits(top, options, extra);
    // A position counts only when both coordinates are given, and then wins over centering. With x
    // alone, x is ignored and the window is centered if the options ask for it.
    if (options.x && options.y) {
        gtk_window_move(top, static_cast<int>(*options.x), static_cast<int>(*options.y));
    } else if (options.center) {
        gtk_window_set_position(top, GTK_WIN_POS_CENTER);
    }
    // GTK remembers both requests for a window that is not mapped yet and applies them when it is.
    if (options.maximized) gtk_window_maximize(top);
    if (options.fullscreen) gtk_window_fullscreen(top);

    connect_window_signals();
    mark_first_map(top);
    use_app_id(top, g_application_get_application_id(G_APPLICATION(host_.application())));
    connect_web_view_signals();
    install_new_window_policy(web_view_.get(), callbacks_.on_new_window_request);
    install_drop_navigation_guard(web_view_.get());
    // The navigation guard above is installed whatever this option says; only the handling of file
    // drops depends on it.
    if (options.drag_drop_enabled) install_file_drops(web_view_.get(), callbacks_.on_event);
    install_context_menu(web_view_.get(), callbacks_.on_open_link_externally);
    // GObject runs handlers in the order they were connected, and the save items find their
    // positions by counting what is in the menu at that moment, so the menu has to be trimmed
    // before.
    install_save_items(web_view_.get());
    install_zoom_gestures(top, web_view_.get(), callbacks_.on_zoom_request);
    install_page_keys();  // after the zoom keys, which stay the window's
    install_permission_policy(web_view_.get(), callbacks_.on_permission_request);
    install_download_policy(web_view_.get(), callbacks_.on_download_request);
    host_.notifications().attach(web_view_.get());
}

// Takes the window apart while its handles are still valid. The null tests let it also run on a
// window whose build stopped partway.
GtkWindowImpl::~GtkWindowImpl() {
    host_.main_thread().check("GtkWindowImpl::~GtkWindowImpl");
    // Done first, so that the host drops its pointer before any part of the window is gone.
    host_.forget_window(this);
    if (popup_) gtk_widget_destroy(popup_.get());
    // Reset by hand: as members they would otherwise go only after this body, when the toplevel
    // has already been destroyed.
    page_keys_.reset();
    leave_question_.reset();
    // Nothing may call back into this object once it is gone.
    if (content_manager_) g_signal_handlers_disconnect_by_data(content_manager_.get(), &callbacks_);
    if (web_view_) g_signal_handlers_disconnect_by_data(web_view_.get(), this);
    if (window_) {
        // Has to precede the destroy below, which emits signals of its own that would otherwise
        // reach this half-dismantled object. If GTK destroyed the toplevel earlier, just our
        // reference is left to drop.
        g_signal_handlers_disconnect_by_data(window_.get(), this);
        if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
    }
}

// The flag is tested rather than window_, which stays non-null after GTK has destroyed the
// toplevel because of our own reference.
Result<void> GtkWindowImpl::check_alive() const {
    host_.main_thread().check("GtkWindowImpl");
    if (destroyed_) return make_error("the window " + label_ + " is gone");
    return success();
}

// Until the toplevel is realized it has no GdkWindow and the state reads as 0, so a window that
// build asked to maximize does not count as maximized yet.
GdkWindowState GtkWindowImpl::window_state() const {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()));
    return gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

bool GtkWindowImpl::tiled() const {
    // Tiled as a whole, or against one or more edges.
    constexpr int kTiled = GDK_WINDOW_STATE_TILED | GDK_WINDOW_STATE_TOP_TILED | GDK_WINDOW_STATE_RIGHT_TILED |
                           GDK_WINDOW_STATE_BOTTOM_TILED | GDK_WINDOW_STATE_LEFT_TILED;
    // One bit is enough: a window tiled against the left edge alone already counts.
    return (window_state() & kTiled) != 0;
}

// A minimized window still passes, as the iconified bit is not tested. So does one not realized
// yet, whose state is 0.
bool GtkWindowImpl::in_normal_state() const {
    return (window_state() & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) == 0 && !tiled();
}

}  // namespace zarn::platform::gtk
