/*
 * Reduces addresses to origin strings and decides by comparing them. tuple_origin gives the empty
 * string for whatever has no usable origin, and callers must drop that value before matching, or
 * two unusable addresses would look equal.
 */
#include "shell/app/permissions/page_permissions.h"

#include <algorithm>

#include "shell/url/url.h"

namespace zarn::app {

std::string tuple_origin(std::string_view address) {
    if (address.empty()) return {};
    auto parsed = url::parse(address);
    if (!parsed) return {};
    std::string origin = parsed->origin();
    // Opaque origins all serialize to the text "null", so unrelated pages would match each other
    // if it were kept.
    return origin == "null" ? std::string() : origin;
}

bool grants_permission(const platform::PermissionRequest& request,
                       const std::vector<std::string>& notification_origins) {
    if (request.kind != platform::PermissionKind::Notifications) return false;
    const std::string origin = tuple_origin(request.origin);
    if (origin.empty()) return false;
    return std::ranges::any_of(notification_origins,
                               [&origin](const std::string& allowed) { return tuple_origin(allowed) == origin; });
}

std::vector<std::string> grantable_origins(const std::vector<std::string>& addresses) {
    std::vector<std::string> origins;
    for (const auto& address : addresses) {
        std::string origin = tuple_origin(address);
        if (!origin.empty() && std::ranges::find(origins, origin) == origins.end())
            origins.push_back(std::move(origin));
    }
    return origins;
}

}  // namespace zarn::app
