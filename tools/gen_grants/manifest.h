#pragma once
// A service's permission manifest: its commands and its default set. Every
// command X yields the two permissions allow-X and deny-X, with each "_" of
// the command name written as "-".

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shell/core/result.h"

namespace zarn::gen_grants {

enum class PermissionKind { Allow, Deny };

struct Permission {
    PermissionKind kind;
    std::string command;
};

struct Manifest {
    std::filesystem::path file;
    // "core", "core:window", "shell", ...
    std::string key;
    // In the order the file lists them.
    std::vector<std::string> commands;
    // Permission names ("allow-open") by name.
    std::map<std::string, Permission, std::less<>> permissions;
    // Members as written: a bare name ("allow-open") or a full identifier
    // ("core:path:default").
    std::vector<std::string> default_set;

    // The page-bridge service name: the key without "core:".
    std::string service() const;
};

// Reads and checks one manifest file: field types, command names (lower
// case letters, digits and "_"), no repeated command.
Result<Manifest> load_manifest(const std::filesystem::path& file);

}  // namespace zarn::gen_grants
