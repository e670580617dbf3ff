#pragma once
// The real backend: GTK 3 and WebKitGTK. One GtkApplication (single
// instance: a second launch reaches the running one as "activate", which is
// reported as re-open, and then ends), one web context with the local-page
// scheme and persistent website data, and the windows, which see the
// backend only as their GtkWindowHost.
//
// Main-thread only: the thread that creates the backend runs its loop and
// every call, except `post`, which any thread may call. Entry points check
// the thread.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/thread_affinity.h"
#include "shell/platform/gtk/gtk_dark_theme_preference.h"
#include "shell/platform/gtk/gtk_desktop_notifications.h"
#include "shell/platform/gtk/gtk_downloads.h"
#include "shell/platform/gtk/gtk_window_host.h"
#include "shell/platform/gtk/handle.h"
#include "shell/platform/gtk/network_process_watch.h"
#include "shell/platform/gtk/portal_color_scheme_watch.h"
#include "shell/platform/gtk/quit_round.h"
#include "shell/platform/platform.h"

namespace zarn::platform::gtk {

class GtkWindowImpl;

class GtkPlatform : public Platform, public GtkWindowHost {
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
    bool places_windows() const override;
    bool is_single_instance() const override;
    int run(LoopCallbacks callbacks) override;
    void exit(int code) override;
    void post(std::function<void()> task) override;
    void post_after(std::chrono::milliseconds delay, std::function<void()> task) override;
    Result<void> launch_default_handler(const std::string& uri) override;

    // For the backend's windows (gtk_window_host.h says what each does).
    const ThreadAffinity& main_thread() const override { return main_thread_; }
    WebKitWebContext* web_context() const override { return context_.get(); }
    GtkApplication* application() const override { return application_.get(); }
    const Menu* menu() const override { return menu_ ? &*menu_ : nullptr; }
    DesktopNotifications& notifications() override { return *notifications_; }
    void forget_window(GtkWindowImpl* window) override;
    void report_menu_choice(const std::string& id) override;
    // Quit asks every page first (gtk_platform_quit.cpp).
    void quit() override;
    void page_committed() override { network_process_.watch_if_idle(); }
    bool renew_trust_if_test_certificate(GTlsCertificate* presented, const std::string& host) override;

private:
    Result<void> create_web_context();
    void use_default_window_icon();
    Result<void> trust_test_certificate();
    void renew_trust();
    bool has_visible_windows() const;
    void on_network_process_exited();
    // The desktop's colour scheme (gtk_platform_color_scheme.cpp).
    void follow_desktop_color_scheme();
    void on_desktop_color_scheme(ColorScheme scheme);
    // Asks the page of the window `label` whether it may be left.
    void ask_page_to_leave(const std::string& label, QuitRound::Reply reply);

    static void on_startup(GApplication*, gpointer self) noexcept;
    static void on_activate(GApplication*, gpointer self) noexcept;
    static gboolean on_termination_signal(gpointer self) noexcept;
    static void on_uri_scheme_request(WebKitURISchemeRequest* request, gpointer self) noexcept;
    static void on_network_changed(GNetworkMonitor*, gboolean available, gpointer self) noexcept;

    ThreadAffinity main_thread_;
    AppSettings settings_;
    GObjectPtr<GtkApplication> application_;
    GObjectPtr<WebKitWebContext> context_;
    GObjectPtr<GdkPixbuf> default_icon_;               // null without an icon
    GObjectPtr<GTlsCertificate> trusted_certificate_;  // test builds only
    std::optional<Menu> menu_;
    LoopCallbacks callbacks_;
    bool started_ = false;  // this process is the primary instance
    bool held_ = false;     // and holds the application until it exits
    bool ready_ = false;    // the first activate has been reported
    bool exiting_ = false;
    int exit_code_ = 0;
    std::unique_ptr<DesktopNotifications> notifications_;  // made by initialize
    std::unique_ptr<Downloads> downloads_;                 // made by initialize, after notifications_
    std::vector<GtkWindowImpl*> windows_;                  // each removes itself when it goes
    NetworkProcessWatch network_process_{[this] { on_network_process_exited(); }};
    std::optional<DarkThemePreference> dark_theme_;
    std::unique_ptr<PortalColorSchemeWatch> color_scheme_watch_;
    QuitRound quit_round_{
        [this](const std::string& label, QuitRound::Reply reply) { ask_page_to_leave(label, std::move(reply)); }};
};

}  // namespace zarn::platform::gtk
