#pragma once
// Reading the generator's JSON inputs. Every error names the file, so a
// build failure points at the file to fix.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/core/result.h"

namespace zarn::gen_grants {

// Reads and parses one JSON file; the top level must be an object.
Result<nlohmann::json> read_json_object(const std::filesystem::path& file);

// Fails when the object has a member not named in `known`, so a misspelt
// field is an error rather than silently ignored.
Result<void> check_members(const nlohmann::json& object, const std::filesystem::path& file,
                           std::initializer_list<std::string_view> known);

// A member that must be a non-empty string.
Result<std::string> read_string(const nlohmann::json& object, std::string_view name, const std::filesystem::path& file);

// A member that must be an array of strings; an absent member is an error
// unless `optional` is set, when it reads as empty.
enum class Presence { Required, Optional };
Result<std::vector<std::string>> read_string_array(const nlohmann::json& object, std::string_view name,
                                                   const std::filesystem::path& file, Presence presence);

// "<file>: <detail>".
Error file_error(const std::filesystem::path& file, std::string_view detail);

}  // namespace zarn::gen_grants
