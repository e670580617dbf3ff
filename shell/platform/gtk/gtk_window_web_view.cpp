// The window's web view: made with its page scripts, bridge and settings,
// told what to load and run, and heard from as its pages load.

#include <string>
#include <utility>

#include "shell/platform/gtk/bench_marker.h"
#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_bridge.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {
namespace {

void add_page_script(WebKitUserContentManager* manager, const std::string& source) {
    auto script =
        UserScriptPtr::adopt(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager, script.get());
}

void apply_background(WebKitWebView* view, const Rgba& color) {
    const GdkRGBA rgba{color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0};
    webkit_web_view_set_background_color(view, &rgba);
}

// The engine's own background for a page that paints none.
constexpr Rgba kEngineBackground{255, 255, 255, 255};

}  // namespace

void GtkWindowImpl::create_web_view(const WindowOptions& options) {
    content_manager_ = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    for (const auto& script : options.page_scripts) add_page_script(content_manager_.get(), script);
    install_bridge(content_manager_.get(), &callbacks_);

    web_view_ = GObjectPtr<WebKitWebView>::retain(WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host_.web_context(), "user-content-manager",
                     content_manager_.get(), "is-ephemeral", static_cast<gboolean>(options.incognito), nullptr)));
    background_ = options.background_color;
    first_page_background_ = options.first_page_background;
    first_paint_ = std::make_unique<FirstPaintGate>(web_view_.get(), [this] {
        first_page_background_.reset();
        refresh_background();
    });
    // Before the first frame, so a dark page does not open on a white flash.
    refresh_background();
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

void GtkWindowImpl::connect_web_view_signals() {
    g_signal_connect(web_view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(web_view_.get(), "draw", G_CALLBACK(on_draw_web_view), this);
    g_signal_connect(web_view_.get(), "load-failed", G_CALLBACK(on_load_failed), this);
    g_signal_connect(web_view_.get(), "load-failed-with-tls-errors", G_CALLBACK(on_tls_failure), this);
    g_signal_connect(web_view_.get(), "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
}

std::optional<Rgba> GtkWindowImpl::first_page_background() const {
    if (!first_page_background_) return std::nullopt;
    auto now = theme();
    return now && *now == Theme::Dark ? first_page_background_->dark : first_page_background_->light;
}

void GtkWindowImpl::refresh_background() {
    apply_background(web_view_.get(), first_page_background().value_or(background_.value_or(kEngineBackground)));
    gtk_widget_queue_draw(GTK_WIDGET(web_view_.get()));
}

gboolean GtkWindowImpl::on_draw_web_view(GtkWidget*, cairo_t* cr, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("web view draw", [window, cr] {
        // The view draws nothing until the page's process sends its first
        // frame, and the window's own background would show through: the
        // first page's colour goes under whatever the view draws.
        auto color = window->first_page_background();
        if (!color) return;
        cairo_set_source_rgba(cr, color->red / 255.0, color->green / 255.0, color->blue / 255.0, color->alpha / 255.0);
        cairo_paint(cr);
    });
    return FALSE;
}

Result<void> GtkWindowImpl::evaluate_script(const std::string& script) {
    if (auto ok = check_alive(); !ok) return ok;
    first_paint_->evaluate(script);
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
        if (event == WEBKIT_LOAD_COMMITTED) {
            window->host_.page_committed();
            window->first_paint_->page_committed();
        }
        if (window->callbacks_.on_page_load) window->callbacks_.on_page_load(load);
    });
}

}  // namespace zarn::platform::gtk
