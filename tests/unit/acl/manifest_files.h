#pragma once
// The program's permission manifests as the tests read them, straight from
// the JSON files the build resolves.

#include <string>
#include <vector>

namespace zarn::acl::test {

struct ManifestFile {
    std::string path;
    std::string key;
    std::vector<std::string> commands;
    std::vector<std::string> default_set;
};

// Every manifest the program is built with (the build passes the list).
// A file that cannot be read or parsed is reported as a test failure and
// left out.
std::vector<ManifestFile> program_manifests();

// The page-bridge service of a manifest: its key without "core:".
std::string service_of(const ManifestFile& manifest);

// "allow-" + the command with "_" written as "-".
std::string allow_permission(std::string_view command);

}  // namespace zarn::acl::test
