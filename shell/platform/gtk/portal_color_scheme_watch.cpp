/*
 * Connects the portal's D-Bus calls and signal to the scheme handler. The constructor subscribes
 * and sends ReadOne; an unknown-method error leads to one further call, Read. Replies and signals
 * arrive in static callbacks that get the watch as a raw pointer, are decoded by the
 * color_scheme_from_ functions and end in report. Because of that raw pointer, the destructor has
 * to cancel the call and unsubscribe on the thread that runs the callbacks.
 */
#include "shell/platform/gtk/portal_color_scheme_watch.h"

#include <string>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"

namespace zarn::platform::gtk {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
// Long enough for a portal that the bus starts on demand; the call never
// blocks anything while it waits.
constexpr int kReadTimeoutMs = 5000;

// TRUE adds type annotations, so a number shows as "uint32 1". The text is copied into the
// returned string before g_autofree frees it.
std::string printed(GVariant* value) {
    if (!value) return "nothing";
    g_autofree char* text = g_variant_print(value, TRUE);
    return text;
}

// The reply of a finished call, or nothing with the error set. A cancelled
// call belongs to a watch that is gone: `self` must not be touched then.
VariantPtr finish_call(GObject* bus, GAsyncResult* result, ErrorPtr& error) {
    // Works on the `bus` the callback was given, not on the watch's own bus_, so a call can be
    // finished after the watch is gone.
    return VariantPtr::adopt(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, error.out()));
}

bool was_cancelled(const ErrorPtr& error) {
    return error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace

PortalColorSchemeWatch::PortalColorSchemeWatch(GDBusConnection* bus, OnScheme on_scheme)
    : on_scheme_(std::move(on_scheme)), bus_(GObjectPtr<GDBusConnection>::retain(bus)) {
    // Without a bus, subscription_ stays 0 and pending_read_ empty, so the destructor has nothing
    // to undo.
    if (!bus_) {
        debug_log([] { return std::string("colour scheme: no session bus, the toolkit's own theme stands"); });
        return;
    }
    // The bus matches the well-known name against its current owner, so a
    // portal that starts later is heard as well.
    subscription_ = g_dbus_connection_signal_subscribe(bus_.get(), kPortalName, kSettingsInterface, "SettingChanged",
                                                       kPortalPath, kAppearanceNamespace.data(),
                                                       G_DBUS_SIGNAL_FLAGS_NONE, on_setting_changed, this, nullptr);
    // Must exist before read() passes it on. A fallback to Read uses the same object, so one
    // cancel covers whichever call is pending.
    pending_read_ = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    read("ReadOne", on_read_one_reply);
}

// Cancelling does not drop the reply callback: it still runs later from the main loop, finds the
// cancelled error and returns without using the watch. bus_ is still held here, as members are
// destroyed after this body.
PortalColorSchemeWatch::~PortalColorSchemeWatch() {
    if (pending_read_) g_cancellable_cancel(pending_read_.get());
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

void PortalColorSchemeWatch::read(const char* method, GAsyncReadyCallback on_reply) {
    // The call consumes the floating tuple from g_variant_new. Given "(v)" as the expected type,
    // GIO reports a reply of another type as an error.
    g_dbus_connection_call(bus_.get(), kPortalName, kPortalPath, kSettingsInterface, method,
                           g_variant_new("(ss)", kAppearanceNamespace.data(), kColorSchemeKey.data()),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kReadTimeoutMs, pending_read_.get(), on_reply,
                           this);
}

// `raw` is used only for the log. On an error the handler is not called, so whatever it applied
// last stays in force.
void PortalColorSchemeWatch::report(const char* origin, GVariant* raw, const Result<ColorScheme>& scheme) {
    if (!scheme) {
        debug_log([&] {
            return std::string("colour scheme: ") + origin + " " + printed(raw) + " ignored: " + scheme.error().message;
        });
        return;
    }
    debug_log([&] {
        return std::string("colour scheme: ") + origin + " " + printed(raw) + ": " + std::string(describe(*scheme));
    });
    if (on_scheme_) on_scheme_(*scheme);
}

void PortalColorSchemeWatch::on_read_one_reply(GObject* bus, GAsyncResult* result, gpointer self) noexcept {
    guarded("portal colour scheme", [&] {
        ErrorPtr error;
        VariantPtr reply = finish_call(bus, result, error);
        if (was_cancelled(error)) return;
        auto* watch = static_cast<PortalColorSchemeWatch*>(self);
        // A portal from before ReadOne answers only the older Read.
        if (error && g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
            debug_log([] { return std::string("colour scheme: the portal has no ReadOne, asking with Read"); });
            watch->read("Read", on_read_reply);
            return;
        }
        // Only the initial read ends here; the subscription stays, so a later change is still
        // reported.
        if (error) {
            debug_log([&] { return std::string("colour scheme: no portal setting: ") + error->message; });
            return;
        }
        watch->report("read", reply.get(), color_scheme_from_read_reply(reply.get()));
    });
}

void PortalColorSchemeWatch::on_read_reply(GObject* bus, GAsyncResult* result, gpointer self) noexcept {
    guarded("portal colour scheme", [&] {
        ErrorPtr error;
        VariantPtr reply = finish_call(bus, result, error);
        if (was_cancelled(error)) return;
        auto* watch = static_cast<PortalColorSchemeWatch*>(self);
        if (error) {
            debug_log([&] { return std::string("colour scheme: no portal setting: ") + error->message; });
            return;
        }
        watch->report("read", reply.get(), color_scheme_from_read_reply(reply.get()));
    });
}

// Needs no cancellation test, unlike the reply callbacks, because the destructor's unsubscribe
// ends these calls.
void PortalColorSchemeWatch::on_setting_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                                                GVariant* parameters, gpointer self) noexcept {
    auto* watch = static_cast<PortalColorSchemeWatch*>(self);
    guarded("portal colour scheme changed", [&] {
        auto scheme = color_scheme_from_setting_changed(parameters);
        // An empty optional means another key and is passed over without a log line; a malformed
        // signal is a filled optional holding an error, which report logs.
        if (scheme) watch->report("changed to", parameters, *scheme);
    });
}

}  // namespace zarn::platform::gtk
