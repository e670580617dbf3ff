/*
 * Turns the constant arrays into the live table in a fixed order: remote URL patterns first, then
 * the grants that refer to them by index, then the allowed and denied keys that refer to the
 * grants by index. Each index is checked before it is used. The first failure ends the build and
 * its message is passed up, so a partly built table is never returned.
 */
#include "shell/acl/grant_table_source.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/urlpattern/permission_pattern.h"

namespace zarn::acl {

namespace {

// The result keeps the order of `texts`, because grants find their compiled pattern by its
// position there.
Result<std::vector<std::shared_ptr<const urlpattern::UrlPattern>>> compile_remote_patterns(
    std::span<const std::string_view> texts) {
    std::vector<std::shared_ptr<const urlpattern::UrlPattern>> patterns;
    patterns.reserve(texts.size());
    for (const std::string_view text : texts) {
        Result<urlpattern::UrlPattern> pattern = urlpattern::compile_permission_pattern(text);
        if (!pattern) {
            return make_error("remote URL pattern '" + std::string(text) +
                              "' does not compile: " + pattern.error().message);
        }
        patterns.push_back(std::make_shared<const urlpattern::UrlPattern>(std::move(pattern).value()));
    }
    return patterns;
}

Result<std::vector<glob::Pattern>> compile_labels(std::span<const std::string_view> texts) {
    std::vector<glob::Pattern> patterns;
    patterns.reserve(texts.size());
    for (const std::string_view text : texts) {
        Result<glob::Pattern> pattern = glob::Pattern::compile(text);
        if (!pattern) {
            return make_error("label pattern '" + std::string(text) + "' does not compile: " + pattern.error().message);
        }
        patterns.push_back(std::move(pattern).value());
    }
    return patterns;
}

Result<std::vector<CommandGrant>> compile_grants(
    const GrantTableSource& source, const std::vector<std::shared_ptr<const urlpattern::UrlPattern>>& remote) {
    std::vector<CommandGrant> grants;
    grants.reserve(source.grants.size());
    for (const GrantSource& grant : source.grants) {
        Result<std::vector<glob::Pattern>> windows = compile_labels(grant.windows);
        if (!windows) {
            return std::move(windows).error();
        }
        Result<std::vector<glob::Pattern>> webviews = compile_labels(grant.webviews);
        if (!webviews) {
            return std::move(webviews).error();
        }
        // A local grant never reads remote_pattern, so its default of 0 does no harm when the
        // source has no remote patterns at all.
        GrantContext context = LocalContext{};
        if (grant.context == ContextKind::Remote) {
            // With 3 patterns, indices 0 to 2 pass and 3 is refused. The one check covers both
            // lookups below, since `remote` has one entry for each text in source.remote_patterns.
            if (grant.remote_pattern >= remote.size()) {
                return make_error("grant refers to remote pattern " + std::to_string(grant.remote_pattern) + " of " +
                                  std::to_string(remote.size()));
            }
            context =
                RemoteContext{std::string(source.remote_patterns[grant.remote_pattern]), remote[grant.remote_pattern]};
        }
        grants.push_back(CommandGrant{std::move(windows).value(), std::move(webviews).value(), std::move(context)});
    }
    return grants;
}

Result<GrantsByKey> expand_keys(std::span<const KeySource> keys, const std::vector<CommandGrant>& grants) {
    GrantsByKey map;
    for (const KeySource& key : keys) {
        std::vector<CommandGrant> key_grants;
        key_grants.reserve(key.grants.size());
        for (const std::size_t index : key.grants) {
            if (index >= grants.size()) {
                return make_error("key '" + std::string(key.key) + "' refers to grant " + std::to_string(index) +
                                  " of " + std::to_string(grants.size()));
            }
            // Each key gets its own copy of the grant, so the table does not depend on `grants`,
            // which is gone once the build returns. Label patterns are compiled once per grant and
            // copied here, not compiled again.
            key_grants.push_back(grants[index]);
        }
        // emplace leaves an existing entry alone and reports false, so without this test the
        // grants of a repeated key would be dropped silently.
        if (!map.emplace(std::string(key.key), std::move(key_grants)).second) {
            return make_error("key '" + std::string(key.key) + "' appears twice");
        }
    }
    return map;
}

}  // namespace

Result<GrantTable> build_grant_table(const GrantTableSource& source) {
    auto remote = compile_remote_patterns(source.remote_patterns);
    if (!remote) {
        return std::move(remote).error();
    }
    auto grants = compile_grants(source, *remote);
    if (!grants) {
        return std::move(grants).error();
    }
    auto allowed = expand_keys(source.allowed, *grants);
    if (!allowed) {
        return std::move(allowed).error();
    }
    // Allowed and denied keys go into separate maps, so one key may stand in both; only a repeat
    // within the same list is an error.
    auto denied = expand_keys(source.denied, *grants);
    if (!denied) {
        return std::move(denied).error();
    }
    GrantTable table;
    table.allowed = std::move(allowed).value();
    table.denied = std::move(denied).value();
    table.program_commands_gated = source.program_commands_gated;
    return table;
}

}  // namespace zarn::acl
