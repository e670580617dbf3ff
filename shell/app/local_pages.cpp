/*
 * Answers a local page request from the pages in the application's description, or with a
 * plain-text 404 when the description has none.
 */
#include "shell/app/local_pages.h"

#include "shell/app/app.h"
#include "shell/assets/local_page_server.h"

namespace zarn::app {

platform::SchemeResponse serve_local_page(const App& app, const std::string& uri) {
    const auto* pages = app.description().pages;
    if (!pages) return {"no local pages", "text/plain", 404};
    auto response = assets::serve_local_page(*pages, uri);
    return {std::move(response.body), std::move(response.content_type), response.status};
}

}  // namespace zarn::app
