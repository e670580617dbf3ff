#pragma once
// Answers the web view's requests under the local-page scheme from the
// embedded table. Every request is a lookup in that table: whatever the
// address holds (dot segments, encoded slashes, NUL bytes, backslashes,
// malformed UTF-8), nothing outside the table can be reached and nothing is
// read from the filesystem.

#include <string>
#include <string_view>

#include "shell/assets/embedded_assets.h"

namespace zarn::assets {

struct LocalPageResponse {
    std::string body;
    std::string content_type;
    int status = 200;
};

// `request_uri` is the whole address the web view asked for, for example
// "zarn://localhost/styles.css?x=1#y". Query and fragment are ignored and
// the authority is not checked; an address without "scheme://" is taken as
// a bare path. After one trailing slash is dropped and the rest is
// percent-decoded, the path is looked up as itself, then with ".html", then
// with "/index.html" appended, and finally the index page answers, so a
// table holding "/index.html" answers every request with 200.
//
// The content type follows the requested path, not the file found: a path
// ending in ".svg" is "image/svg+xml"; any other answer is sniffed, and the
// path's extension decides when sniffing yields only "text/plain" or
// "application/octet-stream" (html: "text/html", js and mjs:
// "text/javascript", css: "text/css", svg: "image/svg+xml", anything else or
// none: "text/html").
//
// A table without an index page gives 404 for unknown paths; an unreadable
// embedded file gives 500. Both carry a short plain-text body.
LocalPageResponse serve_local_page(const EmbeddedAssets& assets, std::string_view request_uri);

}  // namespace zarn::assets
