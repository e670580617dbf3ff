#pragma once
// Web notifications as the desktop's own notifications.
//
// Who may show them is settled per origin before a page asks:
// `grant_notifications_ahead` gives the engine the origins the shell grants,
// and the engine, which keeps the permission per security origin, lets
// exactly those documents (frames included) show notifications and asks
// for every other one, which the permission policy denies.
//
// What the engine shows is sent here rather than to its built-in
// notification code: that code gives the notification server a few tens of
// milliseconds to list its capabilities once per process and never tries
// again after a slow answer (a server started on demand, a busy machine),
// and it names no application. This sends each one straight to the
// desktop's notification server (org.freedesktop.Notifications on the
// session bus, which every desktop and, outside a sandbox, our process can
// reach; the portal's version serves sandboxed applications only) with
// the application's name, icon and desktop entry and a default action.
// Clicking it tells the page and brings the view's window forward; when
// the page or a navigation closes it, it is taken off the desktop.
//
// The program's own news for the user (a download saved or failed) goes
// the same way through `announce`, with an action of its own.
//
// Main-thread only.

#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {

void grant_notifications_ahead(WebKitWebContext* context, const std::vector<std::string>& origins);

class DesktopNotifications {
public:
    // `identifier` names the icon and the desktop entry.
    DesktopNotifications(std::string identifier, std::string product_name);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Shows the notifications of `view` on the desktop from now on.
    void attach(WebKitWebView* view);

    // A notification of the program's own. With `on_action`, a click on it
    // and its button labelled `action_label` run `on_action` (on the main
    // thread) while it is on the desktop.
    struct Announcement {
        std::string summary;
        std::string body;
        std::string action_label;
        std::function<void()> on_action;
    };
    void announce(Announcement announcement);

    struct Shown;

private:
    static gboolean on_show(WebKitWebView* view, WebKitNotification* notification, gpointer self) noexcept;
    static void on_page_closed(WebKitNotification* notification, gpointer self) noexcept;
    static void on_sent(GObject* bus, GAsyncResult* result, gpointer pending) noexcept;
    static void on_announced(GObject* bus, GAsyncResult* result, gpointer pending) noexcept;
    static void on_server_signal(GDBusConnection*, const char* sender, const char* path, const char* interface,
                                 const char* signal, GVariant* parameters, gpointer self) noexcept;
    bool connect_bus();
    // Sends one Notify call under the application's name, icon and desktop
    // entry; `actions` are (key, label) pairs. `on_answer` gets `pending`.
    void notify(const std::string& summary, const std::string& body,
                const std::vector<std::pair<const char*, std::string>>& actions, GAsyncReadyCallback on_answer,
                gpointer pending);
    void show(WebKitWebView* view, WebKitNotification* notification);
    void close_on_desktop(guint32 id);
    void clicked(guint32 id);

    std::string identifier_;
    std::string product_name_;
    GObjectPtr<GDBusConnection> bus_;
    GObjectPtr<GCancellable> cancellable_;
    guint action_subscription_ = 0;
    guint closed_subscription_ = 0;
    // On the desktop, by the server's id.
    std::map<guint32, std::unique_ptr<Shown>> shown_;
    // Sent, waiting for the server's id.
    std::map<WebKitNotification*, std::unique_ptr<Shown>> sending_;
    // The program's own with an action, on the desktop, by the server's id.
    std::map<guint32, std::function<void()>> announced_;
};

}  // namespace zarn::platform::gtk
