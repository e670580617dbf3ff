/*
 * Loads the JSON permission manifests named in a bar-separated path list and gives them to the
 * tests as plain structs, in list order. Each path is split off, read, parsed and checked before
 * its fields are copied, and a file that fails is skipped while the rest still load. Two helpers
 * translate manifest keys and command names into the spellings the policy comparison needs.
 */
#include "tests/unit/acl/manifest_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zarn::acl::test {

namespace {

std::vector<std::string> split_paths(std::string_view joined) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start <= joined.size()) {
        // Without a further bar, find returns npos, which min limits to the text's length; the
        // next start then lies past the end and stops the loop. Empty pieces are dropped, so
        // "a||b" gives "a" and "b".
        const std::size_t bar = std::min(joined.find('|', start), joined.size());
        if (bar > start) {
            paths.emplace_back(joined.substr(start, bar - start));
        }
        start = bar + 1;
    }
    return paths;
}

std::vector<std::string> strings_of(const nlohmann::json& array) {
    std::vector<std::string> values;
    if (array.is_array()) {
        for (const auto& element : array) {
            // An element that is not a string becomes an empty one, so the list keeps its length
            // and comparisons show the fault. A missing or non-array field gives an empty list.
            values.push_back(element.is_string() ? element.get<std::string>() : std::string());
        }
    }
    return values;
}

}  // namespace

std::vector<ManifestFile> program_manifests() {
    std::vector<ManifestFile> manifests;
    for (const std::string& path : split_paths(ZARN_TEST_MANIFESTS)) {
        std::ifstream stream(path);
        std::ostringstream text;
        text << stream.rdbuf();
        // The false argument turns off exceptions: malformed text gives a discarded value, which
        // then fails the is_object check.
        const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
        if (!stream || !document.is_object() || !document.contains("manifest") || !document["manifest"].is_string()) {
            ADD_FAILURE() << "manifest " << path << " cannot be read";
            continue;
        }
        manifests.push_back(ManifestFile{path, document["manifest"].get<std::string>(),
                                         strings_of(document.value("commands", nlohmann::json())),
                                         strings_of(document.value("default", nlohmann::json()))});
    }
    return manifests;
}

std::string service_of(const ManifestFile& manifest) {
    constexpr std::string_view core = "core:";
    return manifest.key.starts_with(core) ? manifest.key.substr(core.size()) : manifest.key;
}

std::string allow_permission(std::string_view command) {
    std::string name = "allow-" + std::string(command);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

}  // namespace zarn::acl::test
