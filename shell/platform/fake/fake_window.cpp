/*
 * Holds a window in memory: operations act on one state struct and on recorded lists instead of a
 * real desktop. Calls from the shell first pass through check(), directly or by way of query(), so
 * an operation told to fail changes and logs nothing. Events go the other way: the emit and
 * request methods call the callbacks given at construction, and an unset callback counts as no
 * answer. Some operations also add to a log shared with the creator, so its entries keep the order
 * of the calls.
 */
#include "shell/platform/fake/fake_window.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace zarn::platform {

// The log is kept by reference, so it must outlive the window.
FakeWindow::FakeWindow(WindowOptions options, WindowCallbacks callbacks, std::vector<std::string>& log,
                       std::function<void()> on_destroyed)
    : options_(std::move(options)),
      callbacks_(std::move(callbacks)),
      log_(log),
      on_destroyed_(std::move(on_destroyed)) {
    state_.title = options_.title;
    // Sizes are rounded to the nearest pixel, halves away from zero: 800.5 becomes 801. No scale
    // is applied.
    state_.inner_size = {static_cast<std::uint32_t>(std::lround(options_.width)),
                         static_cast<std::uint32_t>(std::lround(options_.height))};
    // A position needs both coordinates; with only one given the window stays at 0, 0. The cast
    // drops a fraction instead of rounding it.
    if (options_.x && options_.y)
        state_.position = {static_cast<std::int32_t>(*options_.x), static_cast<std::int32_t>(*options_.y)};
    state_.decorated = options_.decorations;
    state_.resizable = options_.resizable;
    state_.maximized = options_.maximized;
    state_.fullscreen = options_.fullscreen;
    state_.url = options_.url;
    state_.always_on_top = options_.always_on_top;
    state_.closable = options_.closable;
    state_.maximizable = options_.maximizable;
    state_.minimizable = options_.minimizable;
    state_.theme = options_.theme.value_or(Theme::Light);
}

FakeWindow::~FakeWindow() {
    // Runs while the members still exist, so the hook may still look at this window.
    if (on_destroyed_) on_destroyed_();
}

// The name must match exactly the string the operation passes. It stays in the set once added, so
// the operation fails on each later call too, with a text such as "show failed".
Result<void> FakeWindow::check(const char* operation) const {
    if (failing_.contains(operation)) return make_error(std::string(operation) + " failed");
    return success();
}

Result<std::string> FakeWindow::title() const { return query("title", state_.title); }
Result<PhysicalSize> FakeWindow::inner_size() const { return query("inner_size", state_.inner_size); }
// The fake has no frame: outer size and position equal the inner ones, whether decorated or not.
Result<PhysicalSize> FakeWindow::outer_size() const { return query("outer_size", state_.inner_size); }
Result<PhysicalPosition> FakeWindow::inner_position() const { return query("inner_position", state_.position); }
Result<PhysicalPosition> FakeWindow::outer_position() const { return query("outer_position", state_.position); }
Result<double> FakeWindow::scale_factor() const { return query("scale_factor", state_.scale_factor); }
Result<bool> FakeWindow::is_maximized() const { return query("is_maximized", state_.maximized); }
Result<bool> FakeWindow::is_minimized() const { return query("is_minimized", state_.minimized); }
Result<bool> FakeWindow::is_fullscreen() const { return query("is_fullscreen", state_.fullscreen); }
Result<bool> FakeWindow::is_tiled() const { return query("is_tiled", state_.tiled); }
Result<bool> FakeWindow::is_decorated() const { return query("is_decorated", state_.decorated); }
Result<bool> FakeWindow::is_visible() const { return query("is_visible", state_.visible); }
Result<bool> FakeWindow::is_resizable() const { return query("is_resizable", state_.resizable); }
Result<bool> FakeWindow::is_focused() const { return query("is_focused", state_.focused); }
Result<std::string> FakeWindow::url() const { return query("url", state_.url); }

Result<void> FakeWindow::show() {
    if (auto ok = check("show"); !ok) return ok;
    log_.push_back("show " + label());
    state_.visible = true;
    return success();
}

Result<void> FakeWindow::hide() {
    if (auto ok = check("hide"); !ok) return ok;
    log_.push_back("hide " + label());
    state_.visible = false;
    // A hidden window gives up the focus, and show() does not bring it back; that takes a call to
    // focus().
    state_.focused = false;
    return success();
}

Result<void> FakeWindow::focus() {
    if (auto ok = check("focus"); !ok) return ok;
    log_.push_back("focus " + label());
    state_.focused = true;
    return success();
}

Result<void> FakeWindow::set_title(const std::string& title) {
    if (auto ok = check("set_title"); !ok) return ok;
    state_.title = title;
    return success();
}

Result<void> FakeWindow::set_decorations(bool decorations) {
    if (auto ok = check("set_decorations"); !ok) return ok;
    state_.decorated = decorations;
    return success();
}

Result<void> FakeWindow::set_outer_position(PhysicalPosition position) {
    if (auto ok = check("set_outer_position"); !ok) return ok;
    state_.position = position;
    // The state changes first, so a handler that runs inside this call already reads the new
    // position.
    report_geometry(Moved{position});
    return success();
}

Result<void> FakeWindow::set_inner_size(PhysicalSize size) {
    if (auto ok = check("set_inner_size"); !ok) return ok;
    state_.inner_size = size;
    // Reported even when the size equals the old one.
    report_geometry(Resized{size});
    return success();
}

Result<void> FakeWindow::maximize() {
    if (auto ok = check("maximize"); !ok) return ok;
    // Only the flag changes; size and position stay, so no Resized or Moved is reported.
    state_.maximized = true;
    return success();
}

Result<void> FakeWindow::set_fullscreen(bool fullscreen) {
    if (auto ok = check("set_fullscreen"); !ok) return ok;
    state_.fullscreen = fullscreen;
    return success();
}

Result<void> FakeWindow::close() {
    if (auto ok = check("close"); !ok) return ok;
    // Records the request only. The object and its state live on until it is destroyed, which is
    // when on_destroyed_ runs.
    log_.push_back("close " + label());
    return success();
}

Result<void> FakeWindow::evaluate_script(const std::string& script) {
    if (auto ok = check("evaluate_script"); !ok) return ok;
    scripts_.push_back(script);
    return success();
}

Result<void> FakeWindow::load_url(const std::string& url) {
    if (auto ok = check("load_url"); !ok) return ok;
    // The address changes at once, without waiting for a page load; emit_page_load can replace it
    // later, as after a redirect.
    state_.url = url;
    navigations_.push_back("load " + url);
    return success();
}

Result<void> FakeWindow::reload() {
    if (auto ok = check("reload"); !ok) return ok;
    navigations_.push_back("reload");
    return success();
}

Result<void> FakeWindow::set_zoom(double level) {
    if (auto ok = check("set_zoom"); !ok) return ok;
    std::ostringstream entry;
    // Default stream formatting leaves out trailing zeros: level 1.0 on a window "main" logs "zoom
    // main 1", and 1.25 logs "zoom main 1.25".
    entry << "zoom " << label() << " " << level;
    log_.push_back(entry.str());
    state_.zoom = level;
    return success();
}

Result<double> FakeWindow::zoom() const { return query("zoom", state_.zoom); }

Result<void> FakeWindow::deliver_page_event(const std::string& delivery_json) {
    if (auto ok = check("deliver_page_event"); !ok) return ok;
    page_events_.push_back(delivery_json);
    return success();
}

void FakeWindow::report_geometry(const WindowEvent& event) {
    // With reports off, neither line applies and the event is dropped, not kept for later.
    if (report_geometry_ == GeometryReports::AtOnce) emit(event);
    if (report_geometry_ == GeometryReports::Later) late_reports_.push_back(event);
}

void FakeWindow::deliver_late_geometry_reports() {
    // The list is emptied before the loop. A handler that moves the window again adds to the fresh
    // list, which waits for the next call, and does not disturb the one being walked.
    auto reports = std::exchange(late_reports_, {});
    for (const auto& report : reports) emit(report);
}

void FakeWindow::emit(const WindowEvent& event) {
    // Calling an empty std::function throws, hence the test here and in the methods below.
    if (callbacks_.on_event) callbacks_.on_event(event);
}

void FakeWindow::emit_page_load(const PageLoad& load) {
    // Like the real engine: the web view's address is the committed page's.
    if (load.stage == PageLoadStage::Started) state_.url = load.url;
    // Called after the address is updated, so a handler that asks for url() gets the new page's.
    if (callbacks_.on_page_load) callbacks_.on_page_load(load);
}

bool FakeWindow::emit_load_failure(const LoadFailure& failure) {
    // Without a callback the left side is false, which reports the failure as not taken care of.
    return callbacks_.on_load_failed && callbacks_.on_load_failed(failure);
}

void FakeWindow::emit_web_process_exit(WebProcessExit reason) {
    if (callbacks_.on_web_process_exited) callbacks_.on_web_process_exited(reason);
}

bool FakeWindow::emit_permission_request(const PermissionRequest& request) {
    return callbacks_.on_permission_request && callbacks_.on_permission_request(request);
}

DownloadDecision FakeWindow::emit_download_request(const DownloadRequest& request) {
    // An empty decision is the refusal.
    if (!callbacks_.on_download_request) return std::nullopt;
    return callbacks_.on_download_request(request);
}

bool FakeWindow::request_new_window(const NewWindowRequest& request) {
    // Logged before the shell is asked, so the entry appears whether or not it takes the address.
    log_.push_back("new window request " + request.url);
    return callbacks_.on_new_window_request && callbacks_.on_new_window_request(request);
}

void FakeWindow::choose_open_link_externally(const std::string& url) {
    log_.push_back("open link externally " + url);
    if (callbacks_.on_open_link_externally) callbacks_.on_open_link_externally(url);
}

void FakeWindow::request_zoom(ZoomChange change) {
    if (callbacks_.on_zoom_request) callbacks_.on_zoom_request(change);
}

void FakeWindow::post_bridge_message(BridgeMessage message, std::unique_ptr<BridgeReply> reply) {
    // Ownership of the reply passes to the handler. With no handler it is destroyed, unused, when
    // this method returns.
    if (callbacks_.on_bridge_message) callbacks_.on_bridge_message(std::move(message), std::move(reply));
}

// ---- Menus ---------------------------------------------------------------

Result<void> FakeWindow::set_menu_bar(std::optional<Menu> menu) {
    if (auto ok = check("set_menu_bar"); !ok) return ok;
    log_.push_back(options_.label + " set_menu_bar");
    // An empty value removes the window's own menu bar.
    menu_bar_ = std::move(menu);
    return success();
}

Result<void> FakeWindow::popup_menu(const Submenu& menu, std::optional<PopupPosition> at,
                                    std::function<void(const std::string& id)> on_chosen) {
    if (auto ok = check("popup_menu"); !ok) return ok;
    // Windows start hidden, so show() must come first. A refused popup is neither logged nor
    // stored.
    if (!state_.visible) return make_error("the window " + options_.label + " is hidden");
    log_.push_back(options_.label + " popup_menu");
    // Replaces a menu that is still open; the earlier one's on_chosen is dropped without being
    // called.
    popup_ = Popup{menu, at, std::move(on_chosen)};
    return success();
}

bool FakeWindow::choose_popup_item(const std::string& id) {
    if (!popup_) return false;
    // The handler is moved out and the menu closed before the call, so a handler that opens
    // another menu does not have it wiped afterwards. The id is passed on without being looked up
    // in the menu.
    auto on_chosen = std::move(popup_->on_chosen);
    popup_.reset();
    if (on_chosen) on_chosen(id);
    return true;
}

}  // namespace zarn::platform
