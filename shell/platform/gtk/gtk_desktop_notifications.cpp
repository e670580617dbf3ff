/*
 * Carries page notifications and the program's own announcements to the session bus's notification
 * server, and brings clicks and closings back. The server names a notification only in its answer
 * to Notify, so a page's one waits in `sending_` under its engine object until `on_sent` moves it
 * to `shown_` under the server's id. An announcement's action travels in the pending data until
 * `on_announced` files it in `announced_`. Server signals are matched to those maps by id. Notify
 * calls carry a bare owner pointer, so the destructor cancels them and their callbacks test for
 * cancellation before touching the owner.
 */
#include "shell/platform/gtk/gtk_desktop_notifications.h"

#include <gtk/gtk.h>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kServer[] = "org.freedesktop.Notifications";
constexpr char kServerPath[] = "/org/freedesktop/Notifications";
constexpr char kDefaultAction[] = "default";
constexpr char kAnnouncementAction[] = "announcement-action";

void free_origin(gpointer origin) { webkit_security_origin_unref(static_cast<WebKitSecurityOrigin*>(origin)); }

// Frees the list cells and drops the reference held on each origin; the context runs it when its
// data goes.
void free_origins(gpointer origins) { g_list_free_full(static_cast<GList*>(origins), free_origin); }

// The engine asks for the initial permissions whenever it starts a page
// process, so a restarted process gets them too.
void on_initialize_permissions(WebKitWebContext* context, gpointer origins) noexcept {
    guarded("initial notification permissions", [context, origins] {
        webkit_web_context_initialize_notification_permissions(context, static_cast<GList*>(origins), nullptr);
    });
}

}  // namespace

// One list serves two uses: the context owns it as object data, and the signal handler borrows it.
// No origins give a null list, which is GLib's empty list. Call this before the context starts a
// page process, since a process already running has asked without these origins.
void grant_notifications_ahead(WebKitWebContext* context, const std::vector<std::string>& origins) {
    GList* allowed = nullptr;
    for (const auto& origin : origins) {
        allowed = g_list_append(allowed, webkit_security_origin_new_for_uri(origin.c_str()));
        debug_log([&] { return "notifications granted ahead of asking for " + origin; });
    }
    // The list lives as long as the context that reads it.
    g_object_set_data_full(G_OBJECT(context), "zarn-notification-origins", allowed, free_origins);
    g_signal_connect(context, "initialize-notification-permissions", G_CALLBACK(on_initialize_permissions), allowed);
}

// One notification of a page: the engine's object, kept until the desktop
// or the page closes it, and the view it came from, which may go first.
struct DesktopNotifications::Shown {
    GObjectPtr<WebKitNotification> notification;
    // Weak, so a notification left on the desktop does not keep a closed view alive. GLib records
    // the address of this field, so a Shown has to stay where it was built: copying is deleted and
    // the maps hold it by pointer.
    GWeakRef view;
    gulong closed_handler = 0;
    // Set when the page closes it before the server has given an id to close it by; `on_sent` acts
    // on it.
    bool closed_by_page = false;

    Shown(WebKitNotification* page_notification, WebKitWebView* page_view, DesktopNotifications* owner)
        : notification(GObjectPtr<WebKitNotification>::retain(page_notification)) {
        g_weak_ref_init(&view, page_view);
        closed_handler = g_signal_connect(page_notification, "closed", G_CALLBACK(on_page_closed), owner);
    }
    // The body runs before the members are destroyed, so `notification` still holds the object the
    // handler is disconnected from. Left connected, the handler could run with an owner that is
    // gone.
    ~Shown() {
        g_signal_handler_disconnect(notification.get(), closed_handler);
        g_weak_ref_clear(&view);
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;
};

namespace {

// What a Notify call in flight needs when its answer comes: the answer is
// dropped unanswered when the owner went first (its cancellable fired).
struct Sending {
    DesktopNotifications* owner;
    // Only a key into `sending_`, not a reference. The Shown stored there holds the reference, so
    // the address cannot be reused while the entry exists.
    WebKitNotification* key;
};

}  // namespace

DesktopNotifications::DesktopNotifications(std::string identifier, std::string product_name)
    : identifier_(std::move(identifier)),
      product_name_(std::move(product_name)),
      cancellable_(GObjectPtr<GCancellable>::adopt(g_cancellable_new())) {}

// Cancelled calls still get their callbacks later, which free the pending data and leave this
// object alone. The session connection is shared within the process and may outlive this object,
// so both subscriptions, which carry `this`, are removed here. The maps go afterwards with the
// other members, and each Shown disconnects its own handler.
DesktopNotifications::~DesktopNotifications() {
    g_cancellable_cancel(cancellable_.get());
    if (bus_) {
        g_dbus_connection_signal_unsubscribe(bus_.get(), action_subscription_);
        g_dbus_connection_signal_unsubscribe(bus_.get(), closed_subscription_);
    }
}

void DesktopNotifications::attach(WebKitWebView* view) {
    g_signal_connect(view, "show-notification", G_CALLBACK(on_show), this);
}

// Connects when the first notification needs it, blocking until the bus answers. A failure leaves
// `bus_` null, so the next notification tries again; after a success the first line returns, so
// the signals are subscribed only once.
bool DesktopNotifications::connect_bus() {
    if (bus_) return true;
    ErrorPtr error;
    bus_ = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
    if (!bus_) {
        debug_log([&] { return std::string("no session bus for notifications: ") + (error ? error->message : "?"); });
        return false;
    }
    action_subscription_ =
        g_dbus_connection_signal_subscribe(bus_.get(), kServer, kServer, "ActionInvoked", kServerPath, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, on_server_signal, this, nullptr);
    closed_subscription_ =
        g_dbus_connection_signal_subscribe(bus_.get(), kServer, kServer, "NotificationClosed", kServerPath, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, on_server_signal, this, nullptr);
    return true;
}

gboolean DesktopNotifications::on_show(WebKitWebView* view, WebKitNotification* notification, gpointer self) noexcept {
    guarded("show notification", [&] { static_cast<DesktopNotifications*>(self)->show(view, notification); });
    return TRUE;  // shown here; the engine's own code stays out of it
}

void DesktopNotifications::show(WebKitWebView* view, WebKitNotification* notification) {
    debug_log([&] {
        const char* title = webkit_notification_get_title(notification);
        const char* page = webkit_web_view_get_uri(view);
        return std::string("notification: ") + (title ? title : "") + " from " + (page ? page : "");
    });
    // A notification whose Notify call is still unanswered is not sent again: a second entry would
    // replace the first under the same key, and two answers would then compete for it.
    if (!connect_bus() || sending_.contains(notification)) return;
    // Stored before the call goes out, so `on_page_closed` can mark it while the server has yet to
    // answer.
    sending_[notification] = std::make_unique<Shown>(notification, view, this);
    const char* title = webkit_notification_get_title(notification);
    const char* body = webkit_notification_get_body(notification);
    notify(title ? title : "", body ? body : "", {{kDefaultAction, "Open"}}, on_sent, new Sending{this, notification});
}

// Needs a connected `bus_`, which both callers make sure of through `connect_bus`. It returns
// before the server answers; `on_answer` then takes ownership of `pending` and has to free it on
// failure and cancellation too.
void DesktopNotifications::notify(const std::string& summary, const std::string& body,
                                  const std::vector<std::pair<const char*, std::string>>& actions,
                                  GAsyncReadyCallback on_answer, gpointer pending) {
    GVariantBuilder action_list;
    g_variant_builder_init(&action_list, G_VARIANT_TYPE("as"));
    // The protocol wants one flat list with keys and labels in turn: the single pair (default,
    // Open) becomes two strings, and no pairs make an empty array.
    for (const auto& [key, label] : actions) {
        g_variant_builder_add(&action_list, "s", key);
        g_variant_builder_add(&action_list, "s", label.c_str());
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(identifier_.c_str()));
    // The order is the protocol's: application name, id to replace (0 for a new notification),
    // icon, summary, body, actions, hints, and timeout, where -1 leaves the choice to the server.
    // `g_variant_new` uses up both builders and the call takes the floating result, so nothing is
    // freed here.
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", product_name_.c_str(), 0u, identifier_.c_str(),
                                         summary.c_str(), body.c_str(), &action_list, &hints, -1);
    g_dbus_connection_call(bus_.get(), kServer, kServerPath, kServer, "Notify", parameters, G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(), on_answer, pending);
}

void DesktopNotifications::on_sent(GObject* bus, GAsyncResult* result, gpointer pending) noexcept {
    // Owned from the start, so every early return below frees it.
    std::unique_ptr<Sending> sending(static_cast<Sending*>(pending));
    guarded("notification sent", [&] {
        ErrorPtr error;
        auto answer = VariantPtr::adopt(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, error.out()));
        // Cancelled: the owner is gone, and `sending->owner` with it.
        if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
        DesktopNotifications& self = *sending->owner;
        auto found = self.sending_.find(sending->key);
        if (found == self.sending_.end()) return;
        // Taken out of `sending_` whatever the answer was. On the paths that do not store it in
        // `shown_`, leaving the function destroys it, which disconnects its handler and releases
        // the engine's object.
        std::unique_ptr<Shown> shown = std::move(found->second);
        self.sending_.erase(found);
        if (!answer) {
            debug_log([&] { return std::string("notification not shown: ") + (error ? error->message : "?"); });
            return;
        }
        guint32 id = 0;
        g_variant_get(answer.get(), "(u)", &id);
        debug_log([&] { return "notification shown as " + std::to_string(id); });
        // The page closed it while the call was in flight. If the server answers with 7, for
        // example, 7 is closed at once and never enters `shown_`.
        if (shown->closed_by_page) {
            self.close_on_desktop(id);
            return;
        }
        self.shown_[id] = std::move(shown);
    });
}

namespace {

// An announcement in flight: its action waits for the server's id.
struct Announcing {
    DesktopNotifications* owner;
    std::function<void()> on_action;
};

}  // namespace

void DesktopNotifications::announce(Announcement announcement) {
    debug_log([&] { return "announcement: " + announcement.summary + " (" + announcement.body + ")"; });
    if (!connect_bus()) return;
    std::vector<std::pair<const char*, std::string>> actions;
    // Servers report a click on the notification itself as `default`, while the second key gives
    // it a button; both carry the same label. Without an action the list stays empty, and
    // `on_announced` keeps no id.
    if (announcement.on_action) {
        actions = {{kDefaultAction, announcement.action_label}, {kAnnouncementAction, announcement.action_label}};
    }
    notify(announcement.summary, announcement.body, actions, on_announced,
           new Announcing{this, std::move(announcement.on_action)});
}

void DesktopNotifications::on_announced(GObject* bus, GAsyncResult* result, gpointer pending) noexcept {
    std::unique_ptr<Announcing> announcing(static_cast<Announcing*>(pending));
    guarded("announcement sent", [&] {
        ErrorPtr error;
        auto answer = VariantPtr::adopt(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, error.out()));
        // Cancelled: the owner is gone, and `announcing->owner` with it.
        if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
        if (!answer) {
            debug_log([&] { return std::string("announcement not shown: ") + (error ? error->message : "?"); });
            return;
        }
        guint32 id = 0;
        g_variant_get(answer.get(), "(u)", &id);
        debug_log([&] { return "announcement shown as " + std::to_string(id); });
        // Stored only if there is something to run; until this point a click on the announcement
        // finds no action.
        if (announcing->on_action) announcing->owner->announced_[id] = std::move(announcing->on_action);
    });
}

void DesktopNotifications::on_page_closed(WebKitNotification* notification, gpointer self) noexcept {
    guarded("notification closed", [&] {
        auto& owner = *static_cast<DesktopNotifications*>(self);
        if (auto sending = owner.sending_.find(notification); sending != owner.sending_.end()) {
            sending->second->closed_by_page = true;  // closed once the server names it
            return;
        }
        // `shown_` is keyed by the server's id, so finding an entry by its engine object takes a
        // walk through the map.
        for (auto& [id, shown] : owner.shown_) {
            if (shown->notification.get() != notification) continue;
            // Copied first, because `id` refers to the key inside the entry that the erase
            // destroys. The function returns right after, so the loop never steps on from the
            // erased entry.
            const guint32 closed = id;
            owner.shown_.erase(closed);
            owner.close_on_desktop(closed);
            return;
        }
    });
}

// Sent without a callback or a cancellable: the answer is ignored, nothing of the call refers back
// to this object, and the destructor does not stop it.
void DesktopNotifications::close_on_desktop(guint32 id) {
    if (!bus_) return;
    g_dbus_connection_call(bus_.get(), kServer, kServerPath, kServer, "CloseNotification", g_variant_new("(u)", id),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

void DesktopNotifications::on_server_signal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                                            GVariant* parameters, gpointer self) noexcept {
    guarded("notification server signal", [&] {
        auto& owner = *static_cast<DesktopNotifications*>(self);
        guint32 id = 0;
        // The type is checked before unpacking because `g_variant_get` requires a value that
        // matches its format string.
        if (g_str_equal(signal, "ActionInvoked") && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            const char* action = nullptr;
            // `&s` borrows the string from `parameters`, so `action` is valid only during this
            // callback.
            g_variant_get(parameters, "(u&s)", &id, &action);
            // An announcement runs its action whichever of its keys was invoked, so the key is not
            // compared. For other ids only the default action counts, and `clicked` ignores an id
            // it does not know.
            if (auto announced = owner.announced_.find(id); announced != owner.announced_.end()) {
                debug_log([&] { return "announcement " + std::to_string(id) + " action " + action; });
                // Copied: the action may close notifications, which erases.
                const std::function<void()> on_action = announced->second;
                on_action();
            } else if (g_str_equal(action, kDefaultAction)) {
                owner.clicked(id);
            }
        } else if (g_str_equal(signal, "NotificationClosed") &&
                   g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
            g_variant_get(parameters, "(uu)", &id, nullptr);
            // Erasing an absent id does nothing, so both maps are tried without asking which kind
            // of notification it was.
            owner.shown_.erase(id);
            owner.announced_.erase(id);
        }
    });
}

void DesktopNotifications::clicked(guint32 id) {
    auto found = shown_.find(id);
    if (found == shown_.end()) return;
    debug_log([&] { return "notification " + std::to_string(id) + " clicked"; });
    webkit_notification_clicked(found->second->notification.get());
    // Gives a new strong reference, or null once the view is gone; the page's notification has
    // been told of the click either way.
    auto view = GObjectPtr<WebKitWebView>::adopt(static_cast<WebKitWebView*>(g_weak_ref_get(&found->second->view)));
    if (!view) return;
    // For a view that is not placed in a window this returns the topmost widget, possibly the view
    // itself, hence the check before presenting.
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view.get()));
    if (GTK_IS_WINDOW(top)) gtk_window_present(GTK_WINDOW(top));
}

}  // namespace zarn::platform::gtk
