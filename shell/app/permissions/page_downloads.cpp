/*
 * Admits a download by the first rule that fits: the user's own choice, a requester classed as a
 * local page, or an origin equal to a listed one.
 */
#include "shell/app/permissions/page_downloads.h"

#include <algorithm>

#include "shell/acl/page_origin.h"
#include "shell/app/app.h"
#include "shell/app/permissions/page_permissions.h"

namespace zarn::app {

bool admits_download(const platform::DownloadRequest& request, const std::vector<std::string>& download_origins) {
    if (request.origin == platform::DownloadOrigin::UserChoice) return true;
    if (request.requester.empty()) return false;
    auto local = acl::LocalPageBase::create(kLocalBaseUrl, kLocalBaseUrl, {kLocalScheme});
    if (local && std::holds_alternative<acl::LocalPage>(acl::page_origin_for(request.requester, *local))) return true;
    const std::string origin = tuple_origin(request.requester);
    // Without this, a requester with no origin would equal a listed entry that has none either.
    if (origin.empty()) return false;
    return std::ranges::any_of(download_origins,
                               [&origin](const std::string& allowed) { return tuple_origin(allowed) == origin; });
}

}  // namespace zarn::app
