/*
 * Sorts page addresses into the shell's own and remote ones. LocalPageBase::create parses the base
 * addresses once and derives the application's directory prefix; page_origin_for then parses each
 * page address and asks is_local, where the first test that holds decides. The tests use parsed
 * parts and the serialized form, not the text as received.
 */
#include "shell/acl/page_origin.h"

#include <algorithm>
#include <utility>

namespace zarn::acl {

namespace {

// The serialized address up to and including the last "/" of its path, so
// that "zarn://localhost/app/index.html" gives "zarn://localhost/app/".
std::string directory_prefix(const url::Url& address) {
    url::Url copy = address;
    copy.query.reset();
    copy.fragment.reset();
    std::string text = copy.href();
    // An opaque path has no directories to cut back to, so such an address is kept whole.
    if (!copy.has_opaque_path) {
        const std::size_t slash = text.rfind('/');
        if (slash != std::string::npos && slash + 1 < text.size()) {
            text.resize(slash + 1);
        }
    }
    return text;
}

}  // namespace

Result<LocalPageBase> LocalPageBase::create(std::string_view local_pages, std::string_view application,
                                            std::vector<std::string> served_schemes) {
    Result<url::Url> local = url::parse(local_pages);
    if (!local) {
        return make_error("local-page base address is not a URL: " + std::string(local_pages));
    }
    Result<url::Url> app = url::parse(application);
    if (!app) {
        return make_error("application base address is not a URL: " + std::string(application));
    }
    std::string prefix = directory_prefix(*app);
    return LocalPageBase(std::move(local).value(), std::move(app).value(), std::move(prefix),
                         std::move(served_schemes));
}

LocalPageBase::LocalPageBase(url::Url local_pages, url::Url application, std::string application_prefix,
                             std::vector<std::string> served_schemes)
    : local_pages_(std::move(local_pages)),
      application_(std::move(application)),
      application_prefix_(std::move(application_prefix)),
      served_schemes_(std::move(served_schemes)) {}

bool LocalPageBase::is_local(const url::Url& page) const {
    if (page.scheme == local_pages_.scheme && page.host == local_pages_.host) {
        return true;
    }
    // With an application path of /app/index.html the prefix ends in /app/, so /app/a.html lies
    // under it and /apple.html does not.
    if (page.scheme == application_.scheme && page.host == application_.host && page.port == application_.port &&
        page.href().starts_with(application_prefix_)) {
        return true;
    }
    // For a served scheme the host, port and path play no part.
    return std::find(served_schemes_.begin(), served_schemes_.end(), page.scheme) != served_schemes_.end();
}

PageOrigin page_origin_for(std::string_view page_address, const LocalPageBase& base) {
    Result<url::Url> parsed = url::parse(page_address);
    if (!parsed) {
        return RemotePage{std::nullopt, std::string(page_address)};
    }
    if (base.is_local(*parsed)) {
        return LocalPage{};
    }
    // Serialized before the URL is moved from: the braces below are evaluated left to right, so
    // calling href() there would read an emptied object.
    std::string href = parsed->href();
    return RemotePage{std::move(parsed).value(), std::move(href)};
}

}  // namespace zarn::acl
