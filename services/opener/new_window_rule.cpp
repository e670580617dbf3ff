/*
 * Sorts a requesting page's address into a RequestingOrigin, then allows a new window only if the
 * frame, that origin and the pattern result all agree. The origin work is done by
 * RequestingOriginRule; may_open_new_window only combines finished answers.
 */
#include "services/opener/new_window_rule.h"

#include "shell/app/app.h"
#include "shell/app/permissions/page_permissions.h"

namespace zarn::services::opener {

bool may_open_new_window(platform::RequestingFrame frame, RequestingOrigin origin, OpenPatternMatch pattern) {
    if (frame != platform::RequestingFrame::Top) return false;
    if (origin != RequestingOrigin::Hosted && origin != RequestingOrigin::Local) return false;
    return pattern == OpenPatternMatch::Passes;
}

RequestingOriginRule::RequestingOriginRule(std::string_view hosted_origin)
    : hosted_origin_(app::tuple_origin(hosted_origin)) {
    // The same local pages the bridge counts as local.
    auto base = acl::LocalPageBase::create(app::kLocalBaseUrl, app::kLocalBaseUrl, {app::kLocalScheme});
    // When no base can be made, local_base_ stays empty and no page counts as Local.
    if (base) local_base_.emplace(std::move(base).value());
}

RequestingOrigin RequestingOriginRule::origin_of(std::string_view page_url) const {
    if (page_url.empty()) return RequestingOrigin::Other;
    // Tested before the http and https check, which would place a local page with its own scheme
    // under Other.
    if (local_base_ && std::holds_alternative<acl::LocalPage>(acl::page_origin_for(page_url, *local_base_)))
        return RequestingOrigin::Local;
    const std::string origin = app::tuple_origin(page_url);
    if (!origin.starts_with("http://") && !origin.starts_with("https://")) return RequestingOrigin::Other;
    if (!hosted_origin_.empty() && origin == hosted_origin_) return RequestingOrigin::Hosted;
    return RequestingOrigin::Foreign;
}

}  // namespace zarn::services::opener
