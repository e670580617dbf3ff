#include "shell/platform/gtk/gtk_new_window_policy.h"

#include <optional>
#include <string>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_bridge.h"
#include "shell/platform/gtk/handle.h"

#include "zarn_gtk_scripts.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kPolicyKey[] = "zarn-new-window-policy";
constexpr char kActivationHandler[] = "zarnActivation";

// One press in the view, and the frame that reported it, if one did.
struct Activation {
    gint64 at = 0;
    RequestingFrame frame = RequestingFrame::Unknown;
    std::string page_url;
    bool claimed = false;  // a frame has reported this press
};

// The state of one view's policy: the handler, and the last press that may
// still let one request through.
struct NewWindowPolicy {
    NewWindowHandler on_request;
    std::optional<Activation> pending;

    void pressed() {
        pending.emplace();
        pending->at = g_get_monotonic_time();
    }

    // The first report after a press names its frame; any other report (a
    // second frame, or one with no press before it) changes nothing.
    void claimed(RequestingFrame frame, std::string page_url) {
        if (!pending || pending->claimed) return;
        pending->frame = frame;
        pending->page_url = std::move(page_url);
        pending->claimed = true;
    }

    // The request `action` makes, placed by the press that lets it through,
    // which it consumes: one press lets one request through.
    NewWindowRequest request_of(WebKitNavigationAction* action) {
        NewWindowRequest request;
        request.url = requested_address(action);
        if (pending && g_get_monotonic_time() - pending->at <= kUserActivationMicroseconds) {
            request.frame = pending->frame;
            request.page_url = pending->page_url;
        }
        pending.reset();
        return request;
    }

    // The address a navigation action asks for, or empty when it has none.
    static std::string requested_address(WebKitNavigationAction* action) {
        WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        return uri ? uri : "";
    }
};

const char* frame_name(RequestingFrame frame) {
    switch (frame) {
        case RequestingFrame::Top: return "the top frame";
        case RequestingFrame::Sub: return "a subframe";
        case RequestingFrame::Unknown: break;
    }
    return "an unknown frame";
}

void handle_request(NewWindowPolicy& policy, WebKitNavigationAction* action) {
    const NewWindowRequest request = policy.request_of(action);
    const bool taken = policy.on_request && policy.on_request(request);
    if (taken) return;
    debug_log([&] {
        return "new-window request dropped: " + request.url + " asked by " + frame_name(request.frame) +
               (request.page_url.empty() ? std::string() : " of " + request.page_url);
    });
}

NewWindowPolicy* policy_of(gpointer view) {
    return static_cast<NewWindowPolicy*>(g_object_get_data(G_OBJECT(view), kPolicyKey));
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
    guarded("new-window user input", [data] { static_cast<NewWindowPolicy*>(data)->pressed(); });
    return FALSE;
}

// A frame's report of the press it had: {url, top}.
gboolean on_activation_report(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                              gpointer view) noexcept {
    guarded("new-window press report", [&] {
        NewWindowPolicy* policy = policy_of(view);
        if (!policy || !jsc_value_is_object(value)) return;
        GObjectPtr<JSCValue> url = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(value, "url"));
        GObjectPtr<JSCValue> top = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(value, "top"));
        if (!url || !jsc_value_is_string(url.get()) || !top || !jsc_value_is_boolean(top.get())) return;
        g_autofree char* address = jsc_value_to_string(url.get());
        policy->claimed(jsc_value_to_boolean(top.get()) ? RequestingFrame::Top : RequestingFrame::Sub,
                        address ? address : "");
    });
    GObjectPtr<JSCValue> nothing = GObjectPtr<JSCValue>::adopt(jsc_value_new_undefined(jsc_value_get_context(value)));
    webkit_script_message_reply_return_value(reply, nothing.get());
    return TRUE;
}

void install_press_reporter(WebKitWebView* view) {
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    const std::string source(scripts::user_activation());
    auto script = UserScriptPtr::adopt(
        webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager, script.get());
    // Tied to the view: the manager may outlive it.
    g_signal_connect_object(manager, "script-message-with-reply-received::zarnActivation",
                            G_CALLBACK(on_activation_report), view, static_cast<GConnectFlags>(0));
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kActivationHandler, kBridgeWorld);
}

void free_policy(gpointer data) noexcept { delete static_cast<NewWindowPolicy*>(data); }

}  // namespace

void install_new_window_policy(WebKitWebView* view, NewWindowHandler on_request) {
    // Owned by the view and freed when it is finalized, after its signal
    // handlers are gone.
    auto* policy = new NewWindowPolicy;
    policy->on_request = std::move(on_request);
    g_object_set_data_full(G_OBJECT(view), kPolicyKey, policy, free_policy);
    webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(view), TRUE);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), policy);
    g_signal_connect(view, "create", G_CALLBACK(on_create), policy);
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_user_input), policy);
    g_signal_connect(view, "key-press-event", G_CALLBACK(on_user_input), policy);
    install_press_reporter(view);
}

}  // namespace zarn::platform::gtk
