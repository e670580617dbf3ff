/*
 * Makes a web view ignore the navigation that a drop on it sets off. One guard object per view
 * holds the time of the last drop: a hook on the widget's "drag-drop" emission writes it, and the
 * "decide-policy" handler reads it to tell the drop's load from other navigations. The first match
 * clears the time, so one drop cancels at most one load.
 */
#include "shell/platform/gtk/gtk_drop_navigation_guard.h"

#include <memory>
#include <string>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/widget_emission_hook.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kGuardKey[] = "zarn-drop-navigation-guard";

struct DropNavigationGuard {
    gint64 dropped_at = 0;  // 0: no drop waits for its load
    std::unique_ptr<WidgetEmissionHook> drop_hook;

    // Whether `action` is the engine's load of what was just dropped; the
    // first one ends the wait.
    bool is_drop_load(WebKitNavigationAction* action) {
        if (dropped_at == 0) return false;
        // The time is monotonic, so a change of the system clock cannot stretch the wait. With a
        // limit of 2,000,000 microseconds, a load 1.5 seconds after the drop is still considered,
        // while one after 2.5 seconds ends the wait and goes ahead.
        if (g_get_monotonic_time() - dropped_at > kDropLoadMicroseconds) {
            dropped_at = 0;
            return false;
        }
        // A navigation of another kind leaves the wait running, so a link clicked right after the
        // drop does not use it up.
        if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_OTHER ||
            webkit_navigation_action_is_redirect(action) || webkit_navigation_action_is_user_gesture(action))
            return false;
        dropped_at = 0;
        return true;
    }
};

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) noexcept {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    bool ignore = false;
    guarded("drop navigation guard", [&] {
        auto* guard = static_cast<DropNavigationGuard*>(data);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        if (!action || !guard->is_drop_load(action)) return;
        ignore = true;
        debug_log([&] {
            WebKitURIRequest* request = webkit_navigation_action_get_request(action);
            const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
            return std::string("drop: the load of the dropped address was ignored: ") + (uri ? uri : "");
        });
    });
    if (!ignore) return FALSE;  // the engine's default, or a later handler, decides
    // TRUE ends the signal's emission, so no later handler decides again on what was just ignored.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void free_guard(gpointer data) noexcept { delete static_cast<DropNavigationGuard*>(data); }

}  // namespace

void install_drop_navigation_guard(WebKitWebView* view) {
    auto* guard = new DropNavigationGuard;
    // Freed with the view, which takes the hook away with it.
    g_object_set_data_full(G_OBJECT(view), kGuardKey, guard, free_guard);
    guard->drop_hook = std::make_unique<WidgetEmissionHook>(
        GTK_WIDGET(view), "drag-drop", [guard](const GValue*, guint) { guard->dropped_at = g_get_monotonic_time(); });
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), guard);
}

}  // namespace zarn::platform::gtk
