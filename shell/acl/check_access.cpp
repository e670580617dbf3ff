#include "shell/acl/check_access.h"

#include <algorithm>

namespace zarn::acl {

namespace {

bool any_matches(const std::vector<glob::Pattern>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [label](const glob::Pattern& pattern) { return pattern.matches(label); });
}

bool same_kind(const GrantContext& context, const PageOrigin& origin) {
    return std::holds_alternative<LocalContext>(context) == std::holds_alternative<LocalPage>(origin);
}

bool grant_applies(const CommandGrant& grant, std::string_view window_label, std::string_view webview_label,
                   const PageOrigin& origin) {
    // Cheapest test first: the kind of page, then the page context (a URL
    // pattern reads fields of the parsed page address, which costs less than
    // a glob), and the labels last.
    if (!same_kind(grant.context, origin) || !context_matches(grant.context, origin)) {
        return false;
    }
    return any_matches(grant.webviews, webview_label) || any_matches(grant.windows, window_label);
}

// The grants listed under `key`, or none. An empty map (most tables deny
// nothing) answers without hashing the key.
const std::vector<CommandGrant>* grants_for(const GrantsByKey& map, std::string_view key) {
    if (map.empty()) {
        return nullptr;
    }
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

bool context_matches(const GrantContext& context, const PageOrigin& origin) {
    if (std::holds_alternative<LocalContext>(context)) {
        return std::holds_alternative<LocalPage>(origin);
    }
    const auto* page = std::get_if<RemotePage>(&origin);
    if (page == nullptr || !page->url) {
        return false;
    }
    const auto& remote = std::get<RemoteContext>(context);
    return remote.pattern != nullptr && remote.pattern->matches(*page->url);
}

std::optional<GrantMatches> check_access(const GrantTable& table, std::string_view key, std::string_view window_label,
                                         std::string_view webview_label, const PageOrigin& origin) {
    if (const auto* denied = grants_for(table.denied, key)) {
        for (const CommandGrant& grant : *denied) {
            if (grant_applies(grant, window_label, webview_label, origin)) {
                return std::nullopt;
            }
        }
    }
    const auto* allowed = grants_for(table.allowed, key);
    if (allowed == nullptr) {
        return std::nullopt;
    }
    GrantMatches matches;
    for (const CommandGrant& grant : *allowed) {
        if (grant_applies(grant, window_label, webview_label, origin)) {
            matches.push_back(&grant);
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    return matches;
}

}  // namespace zarn::acl
