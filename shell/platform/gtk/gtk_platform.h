#pragma once
// The real backend: GTK 3 and WebKitGTK. One GtkApplication (single
// instance: a second launch reaches the running one as "activate", which is
// reported as re-open, and then ends), one web context with the local-page
// scheme and persistent website data, and the windows.
//
// Main-thread only: the thread that creates the backend runs its loop and
// every call, except `post`, which any thread may call. Entry points check
// the thread.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "shell/platform/gtk/gtk_dark_theme_preference.h"
#include "shell/platform/gtk/gtk_desktop_notifications.h"
#include "shell/platform/gtk/handle.h"
#include "shell/platform/gtk/network_process_watch.h"
#include "shell/platform/gtk/portal_color_scheme_watch.h"
#include "shell/platform/platform.h"

namespace zarn::platform::gtk {

class GtkWindowImpl;

class GtkPlatform : public Platform {
public:
    GtkPlatform();
    ~GtkPlatform() override;
    GtkPlatform(const GtkPlatform&) = delete;
    GtkPlatform& operator=(const GtkPlatform&) = delete;

    Result<void> initialize(AppSettings settings) override;
    Result<void> set_menu_bar(const Menu& menu) override;
    Result<std::unique_ptr<PlatformWindow>> create_window(const WindowOptions& options,
                                                          WindowCallbacks callbacks) override;
    Result<std::vector<Monitor>> monitors() const override;
    Result<PhysicalPosition> cursor_position() const override;
    int run(LoopCallbacks callbacks) override;
    void exit(int code) override;
    void post(std::function<void()> task) override;
    void post_after(std::chrono::milliseconds delay, std::function<void()> task) override;

    // For the backend's windows.
    WebKitWebContext* web_context() const { return context_.get(); }
    GtkApplication* application() const { return application_.get(); }
    const Menu* menu() const { return menu_ ? &*menu_ : nullptr; }
    DesktopNotifications& notifications() { return *notifications_; }
    void forget_window(GtkWindowImpl* window);
    // Tells the shell a menu bar item with this id was chosen.
    void report_menu_choice(const std::string& id);
    // A window committed a page: by then the engine's network process runs.
    void page_committed() { network_process_.watch_if_idle(); }
    // The test certificate was refused for its host (the engine forgot the
    // exception with the network process that held it): tells the engine
    // again and answers true, so the next attempt succeeds.
    bool renew_trust_if_test_certificate(GTlsCertificate* presented, const std::string& host);
    // Stops the program when called off the main thread.
    void check_main_thread(const char* what) const;

private:
    Result<void> create_web_context();
    Result<void> trust_test_certificate();
    void renew_trust();
    bool has_visible_windows() const;
    void on_network_process_exited();
    // The desktop's colour scheme (gtk_platform_color_scheme.cpp).
    void follow_desktop_color_scheme();
    void on_desktop_color_scheme(ColorScheme scheme);

    static void on_startup(GApplication*, gpointer self) noexcept;
    static void on_activate(GApplication*, gpointer self) noexcept;
    static gboolean on_termination_signal(gpointer self) noexcept;
    static void on_uri_scheme_request(WebKitURISchemeRequest* request, gpointer self) noexcept;
    static void on_network_changed(GNetworkMonitor*, gboolean available, gpointer self) noexcept;

    std::thread::id main_thread_ = std::this_thread::get_id();
    AppSettings settings_;
    GObjectPtr<GtkApplication> application_;
    GObjectPtr<WebKitWebContext> context_;
    GObjectPtr<GTlsCertificate> trusted_certificate_;  // test builds only
    std::optional<Menu> menu_;
    LoopCallbacks callbacks_;
    bool started_ = false;  // this process is the primary instance
    bool held_ = false;     // and holds the application until it exits
    bool ready_ = false;    // the first activate has been reported
    bool exiting_ = false;
    int exit_code_ = 0;
    std::unique_ptr<DesktopNotifications> notifications_;  // made by initialize
    std::vector<GtkWindowImpl*> windows_;                  // each removes itself when it goes
    NetworkProcessWatch network_process_{[this] { on_network_process_exited(); }};
    std::optional<DarkThemePreference> dark_theme_;
    std::unique_ptr<PortalColorSchemeWatch> color_scheme_watch_;
};

}  // namespace zarn::platform::gtk
