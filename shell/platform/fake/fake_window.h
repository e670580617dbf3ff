#pragma once
// An in-memory window for unit tests: holds its state as plain fields,
// records every script it is asked to evaluate, and can be told to fail
// any operation. Tests drive events through `emit`.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/platform/platform.h"

namespace zarn::platform {

struct FakeWindowState {
    std::string title;
    PhysicalSize inner_size;
    PhysicalPosition position;
    double scale_factor = 1.0;
    bool maximized = false;
    bool minimized = false;
    bool fullscreen = false;
    bool tiled = false;
    bool decorated = true;
    bool visible = false;
    bool resizable = true;
    bool focused = false;
    std::string url;
    // Traits, theme and the web inspector.
    bool always_on_top = false;
    bool closable = true;
    bool enabled = true;
    bool maximizable = true;
    bool minimizable = true;
    Theme theme = Theme::Light;
    bool devtools_open = false;
    double zoom = 1.0;
};

class FakeWindow : public PlatformWindow {
public:
    FakeWindow(WindowOptions options, WindowCallbacks callbacks, std::vector<std::string>& log,
               std::function<void()> on_destroyed);
    ~FakeWindow() override;

    const std::string& label() const override { return options_.label; }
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
    Result<void> set_zoom(double level) override;
    Result<double> zoom() const override;
    Result<void> set_menu_bar(std::optional<Menu> menu) override;
    Result<void> popup_menu(const Submenu& menu, std::optional<PopupPosition> at,
                            std::function<void(const std::string& id)> on_chosen) override;
    Result<void> deliver_page_event(const std::string& delivery_json) override;

    // Test controls.
    FakeWindowState& state() { return state_; }
    const WindowOptions& options() const { return options_; }
    const std::vector<std::string>& evaluated_scripts() const { return scripts_; }
    // Every page-event delivery, as the JSON text the window was given.
    const std::vector<std::string>& delivered_page_events() const { return page_events_; }
    void clear_delivered_page_events() { page_events_.clear(); }
    // Makes the named operation ("show", "evaluate_script", "is_maximized",
    // ...) fail from now on.
    void fail(const std::string& operation) { failing_.insert(operation); }
    // When on, moving or resizing the window reports Moved / Resized at
    // once, from inside the call, as some window systems do.
    void report_geometry_changes(bool on) { report_geometry_ = on ? GeometryReports::AtOnce : GeometryReports::None; }
    // From now on moves and resizes are reported only when the test calls
    // deliver_late_geometry_reports(), as a window manager's answers come
    // on a later turn of the loop.
    void report_geometry_changes_later() { report_geometry_ = GeometryReports::Later; }
    void deliver_late_geometry_reports();
    void emit(const WindowEvent& event);
    void emit_page_load(const PageLoad& load);
    // A top-level load failed; returns whether the shell took care of it.
    bool emit_load_failure(const LoadFailure& failure);
    // The page process ended: the view is empty until it loads again.
    void emit_web_process_exit(WebProcessExit reason);
    // A page asks for a permission; returns the shell's answer (denied when
    // nothing answers), as the real backend hands it to the engine.
    bool emit_permission_request(const PermissionRequest& request);
    // A page or the user asks to save a file; returns the shell's answer
    // (refused when nothing answers), as the real backend acts on it.
    DownloadDecision emit_download_request(const DownloadRequest& request);
    // Every load_url and reload, in order ("load <url>", "reload").
    const std::vector<std::string>& navigations() const { return navigations_; }
    void post_bridge_message(BridgeMessage message, std::unique_ptr<BridgeReply> reply);
    // A frame of the page asks for a new window; like the real backend, the
    // fake opens none and reports the request. Returns whether the shell
    // took the address.
    bool request_new_window(const NewWindowRequest& request);
    // The user chooses "Open Link in Browser" on a link to `url` in the
    // web view's context menu.
    void choose_open_link_externally(const std::string& url);
    // The user pressed a zoom key or turned the wheel under Ctrl.
    void request_zoom(ZoomChange change);
    // Where current_monitor() looks for the monitor the window is on (the
    // platform's list, set when the platform creates the window).
    void use_monitors(std::function<Result<std::vector<Monitor>>()> monitors) { monitors_ = std::move(monitors); }

    // Menus: the window's own menu bar, and the context menu shown last,
    // which stays open until the test chooses from it or dismisses it.
    struct Popup {
        Submenu menu;
        std::optional<PopupPosition> at;
        std::function<void(const std::string& id)> on_chosen;
    };
    const std::optional<Menu>& own_menu_bar() const { return menu_bar_; }
    const std::optional<Popup>& popup() const { return popup_; }
    // The user chooses the item `id` of the open context menu: reports it
    // and closes the menu. Returns false when no menu is open.
    bool choose_popup_item(const std::string& id);
    void dismiss_popup() { popup_.reset(); }

private:
    Result<void> check(const char* operation) const;
    template <class T>
    Result<T> query(const char* operation, const T& value) const {
        if (auto ok = check(operation); !ok) return ok.error();
        return value;
    }

    WindowOptions options_;
    WindowCallbacks callbacks_;
    std::vector<std::string>& log_;
    FakeWindowState state_;
    std::vector<std::string> scripts_;
    std::vector<std::string> page_events_;
    std::vector<std::string> navigations_;
    std::set<std::string> failing_;
    std::function<void()> on_destroyed_;
    enum class GeometryReports { None, AtOnce, Later };
    GeometryReports report_geometry_ = GeometryReports::None;
    void report_geometry(const WindowEvent& event);
    std::vector<WindowEvent> late_reports_;
    std::function<Result<std::vector<Monitor>>()> monitors_;
    std::optional<Menu> menu_bar_;
    std::optional<Popup> popup_;
};

}  // namespace zarn::platform
