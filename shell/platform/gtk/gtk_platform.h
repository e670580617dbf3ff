#pragma once
// The real backend: GTK 3 and WebKitGTK. One GtkApplication (single
// instance: a second launch reaches the running one as "activate", which is
// reported as re-open), one web context with the local-page scheme, and the
// windows. Main-thread only, except `post`.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

#include "shell/platform/gtk/gobject_ptr.h"
#include "shell/platform/platform.h"

namespace zarn::platform::gtk {

class GtkWindowImpl;

class GtkPlatform : public Platform {
public:
    GtkPlatform();
    ~GtkPlatform() override;

    Result<void> initialize(AppSettings settings) override;
    Result<void> set_menu_bar(const Menu& menu) override;
    Result<std::unique_ptr<PlatformWindow>> create_window(const WindowOptions& options,
                                                          WindowCallbacks callbacks) override;
    Result<std::vector<Monitor>> monitors() const override;
    Result<std::string> user_config_dir() const override;
    int run(LoopCallbacks callbacks) override;
    void exit(int code) override;
    void post(std::function<void()> task) override;

    // Used by windows.
    WebKitWebContext* web_context() const { return context_.get(); }
    GtkApplication* application() const { return application_.get(); }
    const Menu* menu() const { return has_menu_ ? &menu_ : nullptr; }
    const AppSettings& settings() const { return settings_; }
    void forget_window(GtkWindowImpl* window);
    void perform_menu_action(GtkWindowImpl& window, StandardAction action);

    static void on_activate(GApplication*, gpointer self) noexcept;
    static void on_uri_scheme_request(WebKitURISchemeRequest* request, gpointer self) noexcept;

private:
    void configure_context();
    bool has_visible_windows() const;

    AppSettings settings_;
    GObjectPtr<GtkApplication> application_;
    GObjectPtr<WebKitWebContext> context_;
    Menu menu_;
    bool has_menu_ = false;
    LoopCallbacks callbacks_;
    bool ready_ = false;
    int exit_code_ = 0;
    std::vector<GtkWindowImpl*> windows_;
};

}  // namespace zarn::platform::gtk
