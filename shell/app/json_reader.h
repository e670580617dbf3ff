#pragma once
// Strict reading of one JSON object: each key is taken at most once, and
// `finish` reports any key nobody asked for. Errors name the key's path.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/core/result.h"

namespace zarn::app {

class JsonObjectReader {
public:
    JsonObjectReader(const nlohmann::json& object, std::string path);

    bool valid() const { return object_.is_object(); }
    const std::string& path() const { return path_; }

    void read(const char* key, std::string& out);
    void read(const char* key, std::optional<std::string>& out);
    void read(const char* key, bool& out);
    void read(const char* key, std::optional<bool>& out);
    void read(const char* key, double& out);
    void read(const char* key, std::optional<double>& out);
    void read(const char* key, std::vector<std::string>& out);
    // The raw value of `key`, or null when absent.
    const nlohmann::json* take(const char* key);

    void fail(const std::string& key, const std::string& message);
    // Records unknown keys; returns the first error seen, if any.
    Result<void> finish();

private:
    const nlohmann::json& object_;
    std::string path_;
    std::set<std::string> seen_;
    std::optional<std::string> error_;
};

}  // namespace zarn::app
