#pragma once
// Follows the desktop's colour-scheme preference in the settings portal on
// the session bus: reads it once at start and then follows its change
// signal. GTK 3 reads no such setting itself.
//
// The read is asynchronous: the window and its first page go ahead at once,
// and the reply (usually within a millisecond or two of the start) is
// applied live, which the engine passes on to the page without a reload. A
// bus that has no portal answers with an error, and then nothing is
// reported at all.
//
// Main-thread only: the bus delivers replies and signals to the default
// main context, and every report runs there.

#include <gio/gio.h>

#include <functional>

#include "shell/platform/gtk/handle.h"
#include "shell/platform/gtk/portal_color_scheme.h"

namespace zarn::platform::gtk {

class PortalColorSchemeWatch {
public:
    using OnScheme = std::function<void(ColorScheme)>;

    // Subscribes to changes first, then asks for the current value, so no
    // change between the two is lost.
    PortalColorSchemeWatch(GDBusConnection* bus, OnScheme on_scheme);
    ~PortalColorSchemeWatch();
    PortalColorSchemeWatch(const PortalColorSchemeWatch&) = delete;
    PortalColorSchemeWatch& operator=(const PortalColorSchemeWatch&) = delete;

private:
    void read(const char* method, GAsyncReadyCallback on_reply);
    void report(const char* origin, GVariant* raw, const Result<ColorScheme>& scheme);

    static void on_read_one_reply(GObject* bus, GAsyncResult* result, gpointer self) noexcept;
    static void on_read_reply(GObject* bus, GAsyncResult* result, gpointer self) noexcept;
    static void on_setting_changed(GDBusConnection*, const char* sender, const char* path, const char* interface,
                                   const char* signal, GVariant* parameters, gpointer self) noexcept;

    OnScheme on_scheme_;
    GObjectPtr<GDBusConnection> bus_;
    GObjectPtr<GCancellable> pending_read_;
    guint subscription_ = 0;
};

}  // namespace zarn::platform::gtk
