// Which page asked for a download, as far as the engine vouches for it: the
// origin a blob address carries, else the request's Referer, else nobody.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <string>

#include "shell/platform/gtk/gtk_download_policy.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

// Builds a WebKit request for an address, gives it a Referer when the case has one, and compares
// the page that download_requester reads from it with the expected one. An empty string means that
// no page is known. WebKit returns no header list for a request that is not HTTP, hence the check
// before the header is set.
std::string requester_of(const char* uri, const char* referrer) {
    // The handle takes over the reference that the constructor returns, so the request is released
    // when the function ends; the result is a string of its own and outlives it.
    auto request = GObjectPtr<WebKitURIRequest>::adopt(webkit_uri_request_new(uri));
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request.get());
    if (referrer && headers) soup_message_headers_replace(headers, "Referer", referrer);
    return download_requester(request.get());
}

TEST(DownloadRequester, BlobOriginElseRefererElseNobody) {
    struct Case {
        const char* what;
        const char* uri;
        const char* referrer;
        std::string expected;
    };
    const Case cases[] = {
        {"an export asked by a hosted page", "https://app.example/export/a.csv", "https://app.example/news",
         "https://app.example/news"},
        {"a foreign frame asking for a hosted file", "https://app.example/export/a.csv",
         "https://foreign.example/frame.html", "https://foreign.example/frame.html"},
        {"a page that sends no referrer", "https://app.example/export/a.csv", nullptr, ""},
        {"a blob names the origin that made it", "blob:https://app.example/1b2c", nullptr, "https://app.example/1b2c"},
        {"a blob of a foreign origin, whatever the referrer", "blob:https://foreign.example/1b2c",
         "https://app.example/", "https://foreign.example/1b2c"},
        {"a data address names no page", "data:text/plain,hi", nullptr, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(requester_of(c.uri, c.referrer), c.expected) << c.what;
}

}  // namespace
}  // namespace zarn::platform::gtk
