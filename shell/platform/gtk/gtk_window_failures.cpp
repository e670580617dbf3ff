// A window's failed loads and the end of its page's process: reported to
// the shell, which shows its own page for them. What the shell does not
// take care of is left to the engine.

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_load_failure.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {
namespace {

const char* termination_name(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
        case WEBKIT_WEB_PROCESS_CRASHED: return "crashed";
        case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "exceeded its memory limit";
        case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return "ended by the program";
    }
    return "ended";
}

}  // namespace

bool GtkWindowImpl::report_load_failure(const LoadFailure& failure) {
    load_failed_ = true;
    // No first page will draw now; what waited for it runs.
    first_paint_->release();
    bool handled = false;
    guarded("web view load failure", [this, &failure, &handled] {
        if (callbacks_.on_load_failed) handled = callbacks_.on_load_failed(failure);
    });
    return handled;
}

gboolean GtkWindowImpl::on_load_failed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error,
                                       gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    bool handled = false;
    guarded("web view load-failed", [&] {
        debug_log([&] {
            return std::string("load failed: ") + (uri ? uri : "") + ": " + (error ? error->message : "no error");
        });
        auto kind = classify_load_error(error);
        if (!kind) {
            window->load_failed_ = true;
            window->first_paint_->release();
            return;
        }
        handled = window->report_load_failure(LoadFailure{uri ? uri : "", *kind, error ? error->message : ""});
    });
    return handled ? TRUE : FALSE;
}

gboolean GtkWindowImpl::on_tls_failure(WebKitWebView*, char* uri, GTlsCertificate* certificate,
                                       GTlsCertificateFlags flags, gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    bool handled = false;
    guarded("web view tls failure", [&] {
        debug_log([&] {
            return std::string("untrusted certificate: ") + (uri ? uri : "") + ": flags " +
                   std::to_string(static_cast<unsigned>(flags));
        });
        if (uri) {
            g_autoptr(GUri) parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
            const char* host = parsed ? g_uri_get_host(parsed) : nullptr;
            if (host && window->host_.renew_trust_if_test_certificate(certificate, host))
                debug_log([] { return std::string("the test certificate was trusted again"); });
        }
        // Never an exception for the certificate: the load stays refused
        // either way, and only what is shown for it is the shell's to choose.
        handled = window->report_load_failure(
            LoadFailure{uri ? uri : "", LoadFailureKind::InsecureConnection, "untrusted certificate"});
    });
    return handled ? TRUE : FALSE;
}

void GtkWindowImpl::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                              gpointer self) noexcept {
    auto* window = static_cast<GtkWindowImpl*>(self);
    guarded("web process terminated", [window, reason] {
        debug_log([&] { return std::string("web process ") + termination_name(reason); });
        window->first_paint_->release();
        // The program never ends the process itself; should it ever, that
        // is no failure to recover from.
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
        const WebProcessExit exit = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                        ? WebProcessExit::ExceededMemoryLimit
                                        : WebProcessExit::Crashed;
        if (window->callbacks_.on_web_process_exited) window->callbacks_.on_web_process_exited(exit);
    });
}

}  // namespace zarn::platform::gtk
