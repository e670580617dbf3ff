/*
 * Turns capabilities and manifests into one table that maps command keys to the grants allowing or
 * denying them. resolve indexes the manifests by key and checks their default sets, then handles
 * the capabilities in order. For each, an Expander reduces the permission identifiers to two sets
 * of command keys, add_grants appends the capability's grants to the table, and append_grants
 * links keys to grants by index. Grants and remote patterns are referred to by position, so
 * neither list may be reordered once filled.
 */
#include "tools/gen_grants/resolver.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tools/gen_grants/json_file.h"

namespace zarn::gen_grants {

namespace {

using ManifestIndex = std::map<std::string, const Manifest*, std::less<>>;

// Command keys a capability allows and denies, each once.
struct Expansion {
    std::set<std::string> allowed;
    std::set<std::string> denied;
};

// Walks one identifier; `default_stack` holds the default sets being
// expanded, to catch a set that includes itself.
class Expander {
public:
    // The index is held by reference and must outlive the expander.
    explicit Expander(const ManifestIndex& manifests) : manifests_(manifests) {}

    // `owner` is the manifest a bare name belongs to ("" where bare names
    // are not allowed); `file` is where the identifier is written.
    Result<void> expand(std::string_view identifier, std::string_view owner, const std::filesystem::path& file,
                        Expansion& out) {
        // Manifest keys can contain colons, so the split is at the last one:
        // "core:window:allow-close" gives the key "core:window" and the name "allow-close".
        const std::size_t colon = identifier.rfind(':');
        if (colon == std::string_view::npos && owner.empty()) {
            return file_error(file, "permission identifier '" + std::string(identifier) + "' names no manifest");
        }
        const std::string_view manifest_key = colon == std::string_view::npos ? owner : identifier.substr(0, colon);
        const std::string_view name = colon == std::string_view::npos ? identifier : identifier.substr(colon + 1);
        // A bare name is completed with its owner, so "default" written inside "shell" and
        // "shell:default" written elsewhere compare equal in the cycle check.
        const std::string qualified = std::string(manifest_key) + ":" + std::string(name);
        const auto manifest = manifests_.find(manifest_key);
        if (manifest == manifests_.end()) {
            return file_error(file, "unknown manifest '" + std::string(manifest_key) + "' in permission identifier '" +
                                        qualified + "'");
        }
        if (name == "default") {
            return expand_default(*manifest->second, qualified, file, out);
        }
        const auto permission = manifest->second->permissions.find(name);
        if (permission == manifest->second->permissions.end()) {
            return file_error(file, "unknown permission identifier '" + qualified + "'");
        }
        // The key uses the service name and the command's own spelling.
        // "core:window:allow-set-title" for the command "set_title" yields
        // "plugin:window|set_title".
        std::string key = "plugin:" + manifest->second->service() + "|" + permission->second.command;
        // The sets absorb repeats, such as a permission listed directly and again through a
        // default set. A key may be in both sets; allow and deny are recorded separately, and
        // neither cancels the other here.
        if (permission->second.kind == PermissionKind::Allow) {
            out.allowed.insert(std::move(key));
        } else {
            out.denied.insert(std::move(key));
        }
        return success();
    }

private:
    // Calls back into expand for each member, so default sets can nest. Members are resolved with
    // this manifest as owner and its file in error messages, because that is where they are
    // written.
    Result<void> expand_default(const Manifest& manifest, const std::string& qualified,
                                const std::filesystem::path& file, Expansion& out) {
        // The stack holds just the sets on the current path. A set reached twice through separate
        // branches is fine; one that is still open would recurse without end.
        if (std::find(default_stack_.begin(), default_stack_.end(), qualified) != default_stack_.end()) {
            return file_error(file, "default set '" + qualified + "' includes itself");
        }
        default_stack_.push_back(qualified);
        for (const std::string& member : manifest.default_set) {
            if (auto expanded = expand(member, manifest.key, manifest.file, out); !expanded) {
                // The entry is removed on failure as well, so the stack matches the calls still in
                // progress.
                default_stack_.pop_back();
                return expanded;
            }
        }
        default_stack_.pop_back();
        return success();
    }

    const ManifestIndex& manifests_;
    std::vector<std::string> default_stack_;
};

// The index stores pointers into the given vector, which must not be resized or destroyed while
// the index is in use.
Result<ManifestIndex> index_manifests(const std::vector<Manifest>& manifests) {
    ManifestIndex index;
    for (const Manifest& manifest : manifests) {
        const auto [entry, fresh] = index.emplace(manifest.key, &manifest);
        if (!fresh) {
            return file_error(manifest.file,
                              "manifest '" + manifest.key + "' is also defined in " + entry->second->file.string());
        }
    }
    return index;
}

// Returns the position of a pattern, adding it if it's new, so capabilities naming the same URL
// share one entry. The match is on exact text.
std::size_t remote_index(std::vector<std::string>& patterns, const std::string& pattern) {
    const auto found = std::find(patterns.begin(), patterns.end(), pattern);
    if (found != patterns.end()) {
        return static_cast<std::size_t>(found - patterns.begin());
    }
    patterns.push_back(pattern);
    return patterns.size() - 1;
}

// The grants one capability gives: local first, then one per remote pattern.
std::vector<std::size_t> add_grants(const Capability& capability, ResolvedTable& table) {
    // If the table already holds 3 grants, a local capability with two remote URLs adds three more
    // and returns 3, 4 and 5.
    std::vector<std::size_t> indices;
    if (capability.local) {
        indices.push_back(table.grants.size());
        // A local grant has no URL pattern, so 0 merely fills the place where a remote grant
        // passes its pattern index.
        table.grants.push_back(GrantShape{true, 0, capability.windows, capability.webviews});
    }
    for (const std::string& url : capability.remote_urls) {
        const std::size_t pattern = remote_index(table.remote_patterns, url);
        indices.push_back(table.grants.size());
        table.grants.push_back(GrantShape{false, pattern, capability.windows, capability.webviews});
    }
    return indices;
}

void append_grants(std::map<std::string, std::vector<std::size_t>>& map, const std::set<std::string>& keys,
                   const std::vector<std::size_t>& grants) {
    for (const std::string& key : keys) {
        // Indexing creates the key's list on first use, even when the capability yielded no
        // grants. Later capabilities append to the same list, so its indices stay in ascending
        // order.
        auto& list = map[key];
        list.insert(list.end(), grants.begin(), grants.end());
    }
}

}  // namespace

Result<ResolvedTable> resolve(const std::vector<Capability>& capabilities, const std::vector<Manifest>& manifests) {
    auto index = index_manifests(manifests);
    if (!index) {
        return std::move(index).error();
    }
    Expander expander(*index);
    // Every default set must resolve, granted or not, so a broken manifest
    // fails the build even before a capability uses it.
    for (const Manifest& manifest : manifests) {
        // The keys gathered by this check are thrown away; only the success or failure counts.
        Expansion unused;
        if (auto checked = expander.expand(manifest.key + ":default", "", manifest.file, unused); !checked) {
            return std::move(checked).error();
        }
    }
    ResolvedTable table;
    for (const Capability& capability : capabilities) {
        // A fresh expansion per capability keeps one capability's permissions from being tied to
        // another's windows and pages.
        Expansion expansion;
        for (const std::string& identifier : capability.permissions) {
            if (auto expanded = expander.expand(identifier, "", capability.file, expansion); !expanded) {
                return std::move(expanded).error();
            }
        }
        // Grants are added once per capability, and the allowed and denied keys share the same
        // indices.
        const std::vector<std::size_t> grants = add_grants(capability, table);
        append_grants(table.allowed, expansion.allowed, grants);
        append_grants(table.denied, expansion.denied, grants);
    }
    return table;
}

}  // namespace zarn::gen_grants
