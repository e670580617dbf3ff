#include "shell/platform/gtk/gtk_new_window_policy.h"

#include <exception>

namespace zarn::platform::gtk {
namespace {

// The address a navigation action asks for, or empty when it has none.
std::string requested_address(WebKitNavigationAction* action) {
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "";
}

void report(const NewWindowHandler& handler, WebKitNavigationAction* action, const char* signal) noexcept {
    try {
        if (handler) handler(requested_address(action));
    } catch (const std::exception& e) {
        g_warning("new-window handler (%s) failed: %s", signal, e.what());
    } catch (...) {
        g_warning("new-window handler (%s) failed", signal);
    }
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) noexcept {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;  // not ours to decide
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    report(*static_cast<const NewWindowHandler*>(data),
           webkit_navigation_policy_decision_get_navigation_action(navigation), "decide-policy");
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) noexcept {
    report(*static_cast<const NewWindowHandler*>(data), action, "create");
    return nullptr;  // no view: the engine opens nothing
}

void free_handler(gpointer data, GClosure*) noexcept { delete static_cast<NewWindowHandler*>(data); }

}  // namespace

void install_new_window_policy(WebKitWebView* view, NewWindowHandler on_request) {
    // One copy per connection, each freed by its own connection.
    g_signal_connect_data(view, "decide-policy", G_CALLBACK(on_decide_policy), new NewWindowHandler(on_request),
                          free_handler, GConnectFlags{});
    g_signal_connect_data(view, "create", G_CALLBACK(on_create), new NewWindowHandler(std::move(on_request)),
                          free_handler, GConnectFlags{});
}

}  // namespace zarn::platform::gtk
