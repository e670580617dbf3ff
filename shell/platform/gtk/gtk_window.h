#pragma once
// A GtkApplicationWindow holding a menu bar (when the app has one) above one
// WebKitWebView. Content size means the web view's area. Main-thread only.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "shell/platform/gtk/gobject_ptr.h"
#include "shell/platform/platform.h"

namespace zarn::platform::gtk {

class GtkPlatform;

class GtkWindowImpl : public PlatformWindow {
public:
    static Result<std::unique_ptr<GtkWindowImpl>> create(GtkPlatform& platform, const WindowOptions& options,
                                                         WindowCallbacks callbacks);
    ~GtkWindowImpl() override;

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
    Result<void> evaluate_script(const std::string& script) override;
    Result<void> load_url(const std::string& url) override;
    Result<std::string> url() const override;

    GtkWindow* gtk_window() const { return window_; }
    WebKitWebView* web_view() const { return web_view_; }
    const WindowCallbacks& callbacks() const { return callbacks_; }

    // Signal handlers (static, noexcept: nothing unwinds through C).
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self) noexcept;
    static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) noexcept;
    static gboolean on_focus_change(GtkWidget*, GdkEventFocus*, gpointer self) noexcept;
    static void on_scale_factor(GObject*, GParamSpec*, gpointer self) noexcept;
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self) noexcept;
    static void on_destroy(GtkWidget*, gpointer self) noexcept;

private:
    GtkWindowImpl(GtkPlatform& platform, std::string label, WindowCallbacks callbacks);
    void build(const WindowOptions& options);
    int menu_bar_height() const;
    GdkWindowState window_state() const;
    Result<void> check_alive() const;

    GtkPlatform& platform_;
    std::string label_;
    WindowCallbacks callbacks_;
    GtkWindow* window_ = nullptr;  // owned by GTK's toplevel list until destroyed
    GtkWidget* menu_bar_ = nullptr;
    WebKitWebView* web_view_ = nullptr;
    GObjectPtr<WebKitUserContentManager> content_manager_;
    bool destroyed_ = false;
    PhysicalPosition last_position_{};
    PhysicalSize last_size_{};
};

}  // namespace zarn::platform::gtk
