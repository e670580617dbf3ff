#pragma once
// The one guard at the C boundary. Every GTK and WebKit signal handler,
// posted task and menu activation runs its C++ body through `guarded`, so
// nothing unwinds into C. The shell stops the program itself when a hook
// fails fatally; what reaches this guard is a fault the program can go on
// after, and it is logged with the handler's name rather than swallowed.

#include <glib.h>

#include <exception>

namespace zarn::platform::gtk {

template <class Body>
void guarded(const char* handler, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        g_warning("%s: %s", handler, error.what());
    } catch (...) {
        g_warning("%s: an exception of unknown type", handler);
    }
}

}  // namespace zarn::platform::gtk
