/*
 * Sorts a load error by its domain first and, where a domain mixes causes, by its code; what
 * matches nothing is reported as no connection failure.
 */
#include "shell/platform/gtk/gtk_load_failure.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace zarn::platform::gtk {

std::optional<LoadFailureKind> classify_load_error(const GError* error) {
    if (!error) return std::nullopt;
    if (error->domain == G_TLS_ERROR) return LoadFailureKind::InsecureConnection;
    // Name resolution, and the socket errors: refused, reset, timed out,
    // no route, network down.
    if (error->domain == G_RESOLVER_ERROR) return LoadFailureKind::Unreachable;
    if (error->domain == G_IO_ERROR) {
        // Must come before the catch-all below, or a cancelled load would count as unreachable.
        if (error->code == G_IO_ERROR_CANCELLED) return std::nullopt;
        return LoadFailureKind::Unreachable;
    }
    if (error->domain == WEBKIT_NETWORK_ERROR &&
        (error->code == WEBKIT_NETWORK_ERROR_FAILED || error->code == WEBKIT_NETWORK_ERROR_TRANSPORT)) {
        return LoadFailureKind::Unreachable;
    }
    return std::nullopt;
}

}  // namespace zarn::platform::gtk
