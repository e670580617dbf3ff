/*
 * Tries the label against the window and web-view patterns of each grant and stops at the first
 * match; an empty list gives false.
 */
#include "shell/acl/target_label.h"

#include <algorithm>

namespace zarn::acl {

namespace {

bool any_matches(const std::vector<glob::Pattern>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [label](const glob::Pattern& pattern) { return pattern.matches(label); });
}

}  // namespace

bool grants_cover_label(const GrantMatches& grants, std::string_view label) {
    return std::any_of(grants.begin(), grants.end(), [label](const CommandGrant* grant) {
        return any_matches(grant->windows, label) || any_matches(grant->webviews, label);
    });
}

}  // namespace zarn::acl
