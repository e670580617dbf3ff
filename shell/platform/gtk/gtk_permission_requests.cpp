#include "shell/platform/gtk/gtk_permission_requests.h"

#include <string>
#include <string_view>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kPolicyKey[] = "zarn-permission-policy";

// The engine puts every Notification.requestPermission() to the view, even
// from a document that already holds the permission, and the answer then
// replaces what the document held. So a document that holds an answer
// (granted or denied) gets it back at once, as the standard has it, and
// only one that has none asks. Page-visible: a page that works around it
// only ever asks, and is denied.
constexpr char kSettledPermissionScript[] = R"JS((() => {
  const Notification = window.Notification;
  if (typeof Notification !== "function" || typeof Notification.requestPermission !== "function") return;
  const ask = Notification.requestPermission;
  Object.defineProperty(Notification, "requestPermission", {
    configurable: true, writable: true,
    value: function requestPermission(callback) {
      const held = Notification.permission;
      if (held === "default") return ask.call(Notification, callback);
      if (typeof callback === "function") queueMicrotask(() => callback(held));
      return Promise.resolve(held);
    },
  });
})();)JS";

PermissionKind kind_of(WebKitPermissionRequest* request) {
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return PermissionKind::Geolocation;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        return webkit_user_media_permission_is_for_display_device(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request))
                   ? PermissionKind::ScreenCapture
                   : PermissionKind::UserMedia;
    }
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return PermissionKind::Notifications;
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return PermissionKind::PointerLock;
    if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return PermissionKind::ClipboardRead;
    if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) return PermissionKind::MediaKeySystem;
    if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) return PermissionKind::DeviceInfo;
    if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) return PermissionKind::WebsiteDataAccess;
    return PermissionKind::Unknown;
}

// The Permissions API's names, as the engine passes them to a query.
PermissionKind kind_named(std::string_view name) {
    if (name == "geolocation") return PermissionKind::Geolocation;
    if (name == "camera" || name == "microphone") return PermissionKind::UserMedia;
    if (name == "display-capture") return PermissionKind::ScreenCapture;
    if (name == "notifications" || name == "push") return PermissionKind::Notifications;
    if (name == "pointer-lock") return PermissionKind::PointerLock;
    if (name == "clipboard-read") return PermissionKind::ClipboardRead;
    if (name == "storage-access") return PermissionKind::WebsiteDataAccess;
    return PermissionKind::Unknown;
}

std::string origin_text(WebKitSecurityOrigin* origin) {
    if (!origin) return {};
    g_autofree char* text = webkit_security_origin_to_string(origin);
    return text ? text : "";
}

// The serialized origin of the view's top-level page.
std::string top_level_origin(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    if (!uri) return {};
    auto origin = SecurityOriginPtr::adopt(webkit_security_origin_new_for_uri(uri));
    return origin_text(origin.get());
}

// A handler that fails denies, and the answer is still logged.
bool decide(const PermissionHandler& handler, const PermissionRequest& request) {
    bool granted = false;
    if (request.kind != PermissionKind::Unknown) {
        guarded("permission request", [&] { granted = handler && handler(request); });
    }
    return granted;
}

std::string describe(const char* what, const PermissionRequest& request, const char* detail, bool granted) {
    std::string text = std::string(what) + ": " + permission_kind_name(request.kind);
    if (detail) text += std::string(" (") + detail + ")";
    text += " from " + (request.origin.empty() ? std::string("an origin the engine does not name") : request.origin);
    return text + (granted ? ": granted" : ": denied");
}

// Every request and query is answered, denied when working out the answer
// failed: the engine's default answer never runs.
gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) noexcept {
    bool granted = false;
    guarded("permission request", [&] {
        const auto& handler = *static_cast<PermissionHandler*>(data);
        PermissionRequest asked{kind_of(request), {}};
        if (asked.kind != PermissionKind::Notifications) asked.origin = top_level_origin(view);
        granted = decide(handler, asked);
        const char* type = asked.kind == PermissionKind::Unknown ? G_OBJECT_TYPE_NAME(request) : nullptr;
        debug_log([&] { return describe("permission request", asked, type, granted); });
    });
    if (granted) {
        webkit_permission_request_allow(request);
    } else {
        webkit_permission_request_deny(request);
    }
    return TRUE;
}

gboolean on_permission_query(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer data) noexcept {
    bool granted = false;
    guarded("permission query", [&] {
        const auto& handler = *static_cast<PermissionHandler*>(data);
        const char* name = webkit_permission_state_query_get_name(query);
        // A query names its own origin, so unlike a request it can be
        // answered for notifications too.
        PermissionRequest asked{kind_named(name ? name : ""),
                                origin_text(webkit_permission_state_query_get_security_origin(query))};
        granted = decide(handler, asked);
        debug_log([&] { return describe("permission query", asked, name, granted); });
    });
    webkit_permission_state_query_finish(query,
                                         granted ? WEBKIT_PERMISSION_STATE_GRANTED : WEBKIT_PERMISSION_STATE_DENIED);
    return TRUE;
}

void free_policy(gpointer data) noexcept { delete static_cast<PermissionHandler*>(data); }

}  // namespace

void install_permission_policy(WebKitWebView* view, PermissionHandler decide) {
    // Owned by the view and freed when it is finalized, after its signal
    // handlers are gone.
    auto* handler = new PermissionHandler(std::move(decide));
    g_object_set_data_full(G_OBJECT(view), kPolicyKey, handler, free_policy);
    auto script =
        UserScriptPtr::adopt(webkit_user_script_new(kSettledPermissionScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script.get());
    g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), handler);
    g_signal_connect(view, "query-permission-state", G_CALLBACK(on_permission_query), handler);
}

}  // namespace zarn::platform::gtk
