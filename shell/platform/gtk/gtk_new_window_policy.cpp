#include "shell/platform/gtk/gtk_new_window_policy.h"

#include "shell/platform/gtk/c_boundary.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kPolicyKey[] = "zarn-new-window-policy";

// The state of one view's policy: the handler, and the last press that may
// still let one request through.
struct NewWindowPolicy {
    NewWindowHandler on_request;
    gint64 activated_at = 0;
    bool activation_pending = false;

    // Whether a request of `action` is the user's, consuming the activation
    // it uses, so one press lets one request through.
    bool admits(WebKitNavigationAction* action) {
        const bool pending = activation_pending && g_get_monotonic_time() - activated_at <= kUserActivationMicroseconds;
        const bool gesture = action && webkit_navigation_action_is_user_gesture(action);
        if (!gesture && !pending) return false;
        activation_pending = false;
        return true;
    }
};

// The address a navigation action asks for, or empty when it has none.
std::string requested_address(WebKitNavigationAction* action) {
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "";
}

void handle_request(NewWindowPolicy& policy, WebKitNavigationAction* action) {
    if (policy.admits(action) && policy.on_request) policy.on_request(requested_address(action));
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) noexcept {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;  // not ours to decide
    guarded("new-window handler (decide-policy)", [&] {
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        handle_request(*static_cast<NewWindowPolicy*>(data),
                       webkit_navigation_policy_decision_get_navigation_action(navigation));
    });
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) noexcept {
    guarded("new-window handler (create)", [&] { handle_request(*static_cast<NewWindowPolicy*>(data), action); });
    return nullptr;  // no view: the engine opens nothing
}

// Runs before the view handles the press, which it still does.
gboolean on_user_input(GtkWidget*, GdkEvent*, gpointer data) noexcept {
    guarded("new-window user input", [data] {
        auto* policy = static_cast<NewWindowPolicy*>(data);
        policy->activated_at = g_get_monotonic_time();
        policy->activation_pending = true;
    });
    return FALSE;
}

void free_policy(gpointer data) noexcept { delete static_cast<NewWindowPolicy*>(data); }

}  // namespace

void install_new_window_policy(WebKitWebView* view, NewWindowHandler on_request) {
    // Owned by the view and freed when it is finalized, after its signal
    // handlers are gone.
    auto* policy = new NewWindowPolicy{std::move(on_request)};
    g_object_set_data_full(G_OBJECT(view), kPolicyKey, policy, free_policy);
    webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(view), TRUE);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), policy);
    g_signal_connect(view, "create", G_CALLBACK(on_create), policy);
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_user_input), policy);
    g_signal_connect(view, "key-press-event", G_CALLBACK(on_user_input), policy);
}

}  // namespace zarn::platform::gtk
