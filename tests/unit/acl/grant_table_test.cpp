// The generated permission table and the manifests it comes from, checked
// against the hand-written policy in granted_commands.h.

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "tests/unit/acl/granted_commands.h"
#include "tests/unit/acl/manifest_files.h"
#include "zarn_acl_test_grants.h"

namespace zarn::acl::test {
namespace {

// Takes its argument by value so that the caller's list keeps its order. Duplicates are kept, so a
// name listed twice on one side only still makes a comparison fail.
std::vector<std::string> sorted(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    return values;
}

TEST(GrantTable, AllowsExactlyThePolicyKeys) {
    Result<GrantTable> table = make_main_access_table();
    ASSERT_TRUE(table.ok()) << table.error().message;
    std::vector<std::string> keys;
    for (const auto& entry : table->allowed) {
        keys.push_back(entry.first);
    }
    // Both sides are sorted because only membership counts here. Equality works both ways: a
    // granted key outside the policy fails just as a policy key without a grant does.
    EXPECT_EQ(sorted(keys), sorted(granted_keys()));
}

TEST(GrantTable, EveryKeyHasLocalThenTheFourRemoteGrantsForWindowMain) {
    Result<GrantTable> table = make_main_access_table();
    ASSERT_TRUE(table.ok()) << table.error().message;
    const std::vector<std::string>& patterns = remote_pattern_texts();
    for (const auto& [key, grants] : table->allowed) {
        SCOPED_TRACE(key);
        // One local grant plus four remote patterns makes five grants per key. This has to be an
        // assertion that stops the test, because the loop below uses the index to reach into the
        // pattern list.
        ASSERT_EQ(grants.size(), 1 + patterns.size());
        for (std::size_t i = 0; i < grants.size(); ++i) {
            SCOPED_TRACE(i);
            const CommandGrant& grant = grants[i];
            ASSERT_EQ(grant.windows.size(), 1u);
            EXPECT_EQ(grant.windows[0].text(), "main");
            EXPECT_TRUE(grant.webviews.empty());
            if (i == 0) {
                EXPECT_TRUE(std::holds_alternative<LocalContext>(grant.context));
                continue;
            }
            // Index 0 was the local grant, so remote grants are shifted by one: grant 1 goes with
            // pattern 0 and grant 4 with pattern 3. The null check must come before the pointer is
            // used.
            const auto* remote = std::get_if<RemoteContext>(&grant.context);
            ASSERT_NE(remote, nullptr);
            EXPECT_EQ(remote->pattern_text, patterns[i - 1]);
            EXPECT_NE(remote->pattern, nullptr);
        }
    }
}

TEST(GrantTable, CompilesEachRemotePatternOnce) {
    Result<GrantTable> table = make_main_access_table();
    ASSERT_TRUE(table.ok()) << table.error().message;
    // Collects addresses, not pattern texts, so grants that share one compiled object count once.
    // The 87 policy keys with four remote grants each make 348 remote grants, which must come down
    // to four addresses. Compiling a pattern again for another key would raise the count.
    std::set<const urlpattern::UrlPattern*> compiled;
    for (const auto& entry : table->allowed) {
        for (const CommandGrant& grant : entry.second) {
            if (const auto* remote = std::get_if<RemoteContext>(&grant.context)) {
                compiled.insert(remote->pattern.get());
            }
        }
    }
    EXPECT_EQ(compiled.size(), remote_pattern_texts().size());
}

TEST(GrantTable, HasNoDenialsNoScopesAndLeavesProgramCommandsUngated) {
    Result<GrantTable> table = make_main_access_table();
    ASSERT_TRUE(table.ok()) << table.error().message;
    EXPECT_TRUE(table->denied.empty());
    EXPECT_FALSE(table->program_commands_gated);
}

struct ManifestShape {
    std::size_t commands;
    std::size_t default_size;
};

TEST(Manifests, HaveTheListedCommandAndDefaultSetSizes) {
    const std::map<std::string, ManifestShape> expected = {
        {"core", {0, 9}},          {"core:app", {12, 5}},     {"core:event", {4, 4}},     {"core:image", {5, 5}},
        {"core:menu", {22, 22}},   {"core:path", {8, 8}},     {"core:resources", {1, 1}}, {"core:tray", {11, 11}},
        {"core:webview", {18, 4}}, {"core:window", {76, 26}}, {"shell", {5, 1}},          {"window-state", {3, 3}},
    };
    std::map<std::string, ManifestShape> actual;
    std::size_t permissions = 0;
    for (const ManifestFile& manifest : program_manifests()) {
        // emplace keeps the first entry and returns false for a key already present, so a repeated
        // manifest is reported instead of silently replacing the earlier one.
        EXPECT_TRUE(
            actual.emplace(manifest.key, ManifestShape{manifest.commands.size(), manifest.default_set.size()}).second)
            << manifest.key << " appears twice";
        // Every command has exactly one allow and one deny permission.
        permissions += 2 * manifest.commands.size();
        // The set drops repeats, so its size falls below the list's when a command is listed
        // twice.
        std::set<std::string> distinct(manifest.commands.begin(), manifest.commands.end());
        EXPECT_EQ(distinct.size(), manifest.commands.size()) << manifest.path;
    }
    // The expected command counts add up to 165, and two permissions for each give 330. Adding a
    // command to a manifest therefore means changing this total as well as its row above.
    EXPECT_EQ(permissions, 330u);
    // Equal sizes together with every expected key being present mean that no unexpected manifest
    // exists either.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [key, shape] : expected) {
        SCOPED_TRACE(key);
        // Must stop the test before the lookups below, since operator[] on a missing key would
        // insert an empty shape.
        ASSERT_TRUE(actual.contains(key));
        EXPECT_EQ(actual[key].commands, shape.commands);
        EXPECT_EQ(actual[key].default_size, shape.default_size);
    }
}

TEST(Manifests, CoreDefaultNamesTheNineBuiltInDefaultSetsInOrder) {
    const std::vector<std::string> expected = {
        "core:path:default",      "core:event:default", "core:window:default",
        "core:webview:default",   "core:app:default",   "core:image:default",
        "core:resources:default", "core:menu:default",  "core:tray:default",
    };
    // Without this flag the test would pass without checking anything if no manifest had the key
    // "core".
    bool found = false;
    for (const ManifestFile& manifest : program_manifests()) {
        if (manifest.key == "core") {
            found = true;
            EXPECT_TRUE(manifest.commands.empty());
            EXPECT_EQ(manifest.default_set, expected);
        }
    }
    EXPECT_TRUE(found);
}

TEST(Manifests, DefaultSetsAllowExactlyThePolicyCommands) {
    std::map<std::string, std::set<std::string>> policy;
    for (const ServiceGrants& service : granted_by_service()) {
        for (const std::string_view command : service.commands) {
            // Policy names are turned into permission names so that both sides are spelt alike:
            // "inner_size" under "window" becomes "allow-inner-size".
            policy[std::string(service.service)].insert(allow_permission(command));
        }
    }
    // The link-opening service's default is not part of core:default; only
    // its allow-open is granted, so its default set is the same one name.
    policy["window-state"] = {"allow-filename", "allow-restore-state", "allow-save-window-state"};
    for (const ManifestFile& manifest : program_manifests()) {
        // The members of this default set are names of other default sets, not allow permissions,
        // so they cannot be compared with the policy. The test above checks them.
        if (manifest.key == "core") {
            continue;
        }
        SCOPED_TRACE(manifest.key);
        const std::set<std::string> members(manifest.default_set.begin(), manifest.default_set.end());
        // service_of turns "core:window" into "window", the name the policy uses. A service
        // without a policy entry gets an empty set here, so any default permission it has is a
        // failure.
        EXPECT_EQ(members, policy[service_of(manifest)]);
        // The set comparison above hides repeats, so the sizes are compared as well.
        EXPECT_EQ(members.size(), manifest.default_set.size()) << "a member repeats";
    }
}

TEST(Manifests, AppDefaultSetKeepsItsListedOrder) {
    for (const ManifestFile& manifest : program_manifests()) {
        if (manifest.key == "core:app") {
            // Compared as vectors, so a changed order fails here although the set comparison in
            // the previous test would accept it.
            EXPECT_EQ(manifest.default_set,
                      (std::vector<std::string>{"allow-version", "allow-name", "allow-shell-version",
                                                "allow-identifier", "allow-bundle-type"}));
        }
    }
}

}  // namespace
}  // namespace zarn::acl::test
