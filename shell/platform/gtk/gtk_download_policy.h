#pragma once
// What a web view turns into a download, and who in it may download.
//
// A response becomes a download when its server sends it as an attachment
// (Content-Disposition: attachment) or when the engine cannot show its
// type; every other response is shown as the engine would. Anchors with a
// "download" attribute and the engine's own download requests start
// downloads without a response decision.
//
// Every download of the view, however it started, is then put to the
// view's handler with the page that asked for it (see
// `download_requester`) and the name suggested for it; the handler refuses
// it or admits it under a name of its choosing.
//
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "shell/platform/download_request.h"

namespace zarn::platform::gtk {

using DownloadHandler = std::function<DownloadDecision(const DownloadRequest&)>;

// Sets the policy up on `view`. The handler is kept with the view and freed
// with it. An empty handler refuses every download.
void install_download_policy(WebKitWebView* view, DownloadHandler on_request);

// The answer of the handler of `view` to `request`; a refusal for no view,
// or a view without the policy.
DownloadDecision decide_download(WebKitWebView* view, const DownloadRequest& request);

// Marks a download the user chose from the context menu, which no page
// asked for; it is put to the handler as the user's choice.
void mark_chosen_by_user(WebKitDownload* download);
bool is_chosen_by_user(WebKitDownload* download);

// The address of the page that asked for the download of `request`, as far
// as the engine vouches for it: a blob address names the origin that made
// the blob; any other request carries the asking document's address in its
// Referer, which the engine sets and no page can forge. Empty when it
// names neither (a page that sends no referrer, a data address).
std::string download_requester(WebKitURIRequest* request);

}  // namespace zarn::platform::gtk
