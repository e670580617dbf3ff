/*
 * Decides which responses become downloads and puts each download request to the handler stored on
 * its view. The two steps are separate: `on_decide_policy` only turns a response into a download,
 * while `decide_download` later looks up the handler and asks it for a name or a refusal. The
 * handler and the user's-choice mark are kept as object data on the view and the download, so
 * there is no table here to keep in step with their lifetimes.
 */
#include "shell/platform/gtk/gtk_download_policy.h"

#include <libsoup/soup.h>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kPolicyKey[] = "zarn-download-policy";
constexpr char kChosenByUserKey[] = "zarn-chosen-by-user";
constexpr std::string_view kBlobScheme = "blob:";

// Only the disposition type counts, compared without regard to case: `Attachment;
// filename="a.pdf"` is an attachment, `inline` is not. A response without HTTP headers or without
// this header is none either.
bool is_attachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    if (!headers) return false;
    char* disposition = nullptr;
    if (!soup_message_headers_get_content_disposition(headers, &disposition, nullptr)) return false;
    const bool attachment = disposition && g_ascii_strcasecmp(disposition, "attachment") == 0;
    g_free(disposition);
    return attachment;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) noexcept {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // not ours to decide
    // Stays false unless the block below sets it, so without a verdict the response is left to the
    // engine.
    bool download = false;
    guarded("download policy (decide-policy)", [&] {
        auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIResponse* response = webkit_response_policy_decision_get_response(response_decision);
        // A missing response can still become a download through the type check, which asks the
        // decision itself.
        download = (response && is_attachment(response)) ||
                   !webkit_response_policy_decision_is_mime_type_supported(response_decision);
        if (download) {
            debug_log([&] {
                const char* uri = response ? webkit_uri_response_get_uri(response) : nullptr;
                return std::string("response to download: ") + (uri ? uri : "");
            });
        }
    });
    if (!download) return FALSE;  // shown as the engine would
    webkit_policy_decision_download(decision);
    return TRUE;
}

void free_handler(gpointer data) noexcept { delete static_cast<DownloadHandler*>(data); }

}  // namespace

void install_download_policy(WebKitWebView* view, DownloadHandler on_request) {
    // Owned by the view and freed when it is finalized.
    g_object_set_data_full(G_OBJECT(view), kPolicyKey, new DownloadHandler(std::move(on_request)), free_handler);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

DownloadDecision decide_download(WebKitWebView* view, const DownloadRequest& request) {
    if (!view) return std::nullopt;
    auto* handler = static_cast<DownloadHandler*>(g_object_get_data(G_OBJECT(view), kPolicyKey));
    // An empty `std::function` would throw when called, so it is turned into a refusal here.
    if (!handler || !*handler) return std::nullopt;
    return (*handler)(request);
}

// The value is only a non-null marker, so it needs no free function. Set it before the download
// asks for its destination, which is when `Downloads` reads it.
void mark_chosen_by_user(WebKitDownload* download) {
    g_object_set_data(G_OBJECT(download), kChosenByUserKey, GINT_TO_POINTER(1));
}

bool is_chosen_by_user(WebKitDownload* download) {
    return g_object_get_data(G_OBJECT(download), kChosenByUserKey) != nullptr;
}

std::string download_requester(WebKitURIRequest* request) {
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    // Cuts off the five characters of the scheme. What is left begins with the origin and still
    // has the blob's own path after it, so it is not a bare origin. This is tested first, so a
    // blob address never falls back to the Referer.
    if (uri && std::string_view(uri).starts_with(kBlobScheme)) return std::string(uri + kBlobScheme.size());
    SoupMessageHeaders* headers = request ? webkit_uri_request_get_http_headers(request) : nullptr;
    const char* referrer = headers ? soup_message_headers_get_one(headers, "Referer") : nullptr;
    return referrer ? referrer : "";
}

}  // namespace zarn::platform::gtk
