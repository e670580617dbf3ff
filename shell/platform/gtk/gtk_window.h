#pragma once
// A GtkApplicationWindow holding a menu bar (when the app has one) above one
// WebKitWebView. Content size means the web view's area. Main-thread only:
// created, used and destroyed on the thread that runs the GTK loop. It sees
// the backend only through GtkWindowHost.
//
// One class, its member functions in one file per concern: gtk_window.cpp
// (its life), _geometry (queries), _commands (show, move, resize, ...),
// _web_view, _menus, _signals, _failures, _traits, _zoom, _page_keys and
// gtk_web_view_tools.cpp.
//
// The window holds its own reference to the toplevel and the web view, so a
// toplevel that GTK has destroyed is never a dangling pointer: every
// operation on it answers an error instead.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "shell/platform/gtk/first_paint_gate.h"
#include "shell/platform/gtk/gtk_page_keys.h"
#include "shell/platform/gtk/gtk_page_leave_question.h"
#include "shell/platform/gtk/gtk_window_host.h"
#include "shell/platform/gtk/handle.h"
#include "shell/platform/platform.h"

namespace zarn::platform::gtk {

class GtkWindowImpl : public PlatformWindow {
public:
    static Result<std::unique_ptr<GtkWindowImpl>> create(GtkWindowHost& host, const WindowOptions& options,
                                                         WindowCallbacks callbacks);
    ~GtkWindowImpl() override;
    GtkWindowImpl(const GtkWindowImpl&) = delete;
    GtkWindowImpl& operator=(const GtkWindowImpl&) = delete;

    const std::string& label() const override { return label_; }
    Result<std::string> title() const override;
    Result<PhysicalSize> inner_size() const override;
    Result<PhysicalSize> outer_size() const override;
    Result<PhysicalPosition> inner_position() const override;
    Result<PhysicalPosition> outer_position() const override;
    Result<double> scale_factor() const override;
    Result<bool> is_maximized() const override;
    Result<bool> is_minimized() const override;
    Result<bool> is_fullscreen() const override;
    Result<bool> is_tiled() const override;
    Result<bool> is_decorated() const override;
    Result<bool> is_visible() const override;
    Result<bool> is_resizable() const override;
    Result<bool> is_focused() const override;

    Result<void> show() override;
    Result<void> hide() override;
    Result<void> focus() override;
    Result<void> set_title(const std::string& title) override;
    Result<void> set_decorations(bool decorations) override;
    Result<void> set_outer_position(PhysicalPosition position) override;
    Result<void> set_inner_size(PhysicalSize size) override;
    Result<void> maximize() override;
    Result<void> set_fullscreen(bool fullscreen) override;
    Result<void> close() override;
    // Traits, theme and monitor (gtk_window_traits.cpp); the web view's
    // place and its inspector (gtk_web_view_tools.cpp); the page's address,
    // scripts and events (gtk_window_web_view.cpp).
    Result<bool> is_always_on_top() const override;
    Result<bool> is_closable() const override;
    Result<bool> is_enabled() const override;
    Result<bool> is_maximizable() const override;
    Result<bool> is_minimizable() const override;
    Result<Theme> theme() const override;
    Result<std::optional<Monitor>> current_monitor() const override;
    Result<void> unmaximize() override;
    Result<PhysicalPosition> webview_position() const override;
    Result<PhysicalSize> webview_size() const override;
    Result<void> toggle_devtools() override;
    Result<void> evaluate_script(const std::string& script) override;
    Result<void> load_url(const std::string& url) override;
    Result<std::string> url() const override;
    Result<void> reload() override;
    // The page zoom (gtk_window_zoom.cpp).
    Result<void> set_zoom(double level) override;
    Result<double> zoom() const override;
    // The menu bar and context menus (gtk_window_menus.cpp).
    Result<void> set_menu_bar(std::optional<Menu> menu) override;
    Result<void> popup_menu(const Submenu& menu, std::optional<PopupPosition> at,
                            std::function<void(const std::string& id)> on_chosen) override;
    Result<void> deliver_page_event(const std::string& delivery_json) override;

    // Reports a standard menu item as chosen, then runs its action.
    void perform(StandardAction action);
    // Draws the menu bar again: the window's own, else the application's.
    void refresh_menu_bar();
    // Tells the shell the window is now drawn with this theme.
    void report_theme_changed(Theme theme);
    // Asks the page whether it may be left, as Quit does
    // (gtk_window_page_keys.cpp); a window that is gone replies Leave.
    void ask_page_to_leave(QuitRound::Reply reply);

private:
    GtkWindowImpl(GtkWindowHost& host, std::string label, WindowCallbacks callbacks);
    void build(const WindowOptions& options);
    // The page's keys first, and its question before Quit.
    void install_page_keys();
    // The menu bar the window shows: its own, else the application's.
    const Menu* shown_menu() const;
    // The view with its scripts and settings, already loading its first page.
    void create_web_view(const WindowOptions& options);
    void connect_window_signals();
    void connect_web_view_signals();
    // Paints behind the page what belongs there now (see background_).
    void refresh_background();
    std::optional<Rgba> first_page_background() const;
    static gboolean on_draw_web_view(GtkWidget*, cairo_t*, gpointer self) noexcept;
    int menu_bar_height() const;
    // The menu bar is hidden in full screen and shown otherwise.
    void fit_menu_bar_to(GdkWindowState state);
    // Runs a standard menu action for this window: window actions act on
    // it, editing actions on its web view, Quit ends the application.
    void run_action(StandardAction action);
    void choose_standard_item(const MenuItem& item);
    GdkWindowState window_state() const;
    bool tiled() const;
    // Neither maximized, tiled nor in full screen: sized by the user.
    bool in_normal_state() const;
    GdkRectangle logical_frame() const;
    Result<void> check_alive() const;
    // The answer of `query` about a window GTK has not destroyed; the
    // error of check_alive() otherwise.
    template <typename Query>
    auto when_alive(Query query) const -> Result<std::invoke_result_t<Query>> {
        if (auto ok = check_alive(); !ok) return ok.error();
        return query();
    }
    GtkWindow* window() const { return window_.get(); }

    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self) noexcept;
    static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) noexcept;
    static gboolean on_map_change(GtkWidget*, GdkEvent* event, gpointer self) noexcept;
    static gboolean on_focus_change(GtkWidget*, GdkEventFocus*, gpointer self) noexcept;
    static void on_scale_factor(GObject*, GParamSpec*, gpointer self) noexcept;
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) noexcept;
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self) noexcept;
    // Failed loads and the end of the page's process (gtk_window_failures.cpp).
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer self) noexcept;
    static gboolean on_tls_failure(WebKitWebView*, char* uri, GTlsCertificate*, GTlsCertificateFlags flags,
                                   gpointer self) noexcept;
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self) noexcept;
    bool report_load_failure(const LoadFailure& failure);
    static void on_destroy(GtkWidget*, gpointer self) noexcept;

    GtkWindowHost& host_;
    std::string label_;
    WindowCallbacks callbacks_;
    GObjectPtr<GtkWindow> window_;
    GObjectPtr<WebKitWebView> web_view_;
    GObjectPtr<WebKitUserContentManager> content_manager_;
    // Scripts asked before the first page has drawn wait for it.
    std::unique_ptr<FirstPaintGate> first_paint_;
    // Behind the page: the first page's own background for the window's
    // theme until it has drawn, then the configured one.
    std::optional<Rgba> background_;
    std::optional<ThemedColor> first_page_background_;
    GtkWidget* content_box_ = nullptr;  // a child of the window: the menu bar above the web view
    GtkWidget* menu_bar_ = nullptr;     // a child of the box, which owns it
    GObjectPtr<GtkAccelGroup> menu_keys_;
    std::optional<Menu> own_menu_;  // this window's bar, over the application's
    GObjectPtr<GtkWidget> popup_;   // the context menu shown last
    std::unique_ptr<PageKeys> page_keys_;
    std::unique_ptr<PageLeaveQuestion> leave_question_;
    bool destroyed_ = false;
    // The load under way failed: its end is no page's load.
    bool load_failed_ = false;
    struct LogicalPoint {
        int x = 0;
        int y = 0;
    };
    std::optional<LogicalPoint> position_when_hidden_;  // where show() puts it back
    struct LogicalSize {
        int width = 0;
        int height = 0;
    };
    // The toplevel's size when it was last neither maximized, tiled nor in
    // full screen, or as last asked for; show() gives it back.
    std::optional<LogicalSize> normal_size_;
    PhysicalPosition last_position_{};
    PhysicalSize last_size_{};
    bool on_screen_ = false;  // mapped, as the display server last said
    // What the window was created with where GTK 3 has no getter (keep
    // above) or no switch at all (the maximize and minimize buttons).
    bool always_on_top_ = false;
    bool maximizable_ = true;
    bool minimizable_ = true;
};

}  // namespace zarn::platform::gtk
