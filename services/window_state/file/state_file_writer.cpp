// The exact layout of the window-state file: two spaces per level, one
// member per line, "key": value, and no newline after the last brace.

#include <string>

#include <nlohmann/json.hpp>

#include "services/window_state/file/state_file_format.h"

namespace zarn::services {
namespace {

// A label as a JSON string. Labels read from a file are valid UTF-8; any
// other invalid byte is replaced rather than thrown on.
std::string quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void append_member(std::string& out, std::string_view key, const std::string& value, bool last) {
    out += "    \"";
    out += key;
    out += "\": ";
    out += value;
    out += last ? "\n" : ",\n";
}

std::string flag(bool value) { return value ? "true" : "false"; }

void append_record(std::string& out, const WindowSnapshot& s) {
    const std::string values[] = {
        std::to_string(s.width),  std::to_string(s.height), std::to_string(s.x), std::to_string(s.y),
        std::to_string(s.prev_x), std::to_string(s.prev_y), flag(s.maximized),   flag(s.visible),
        flag(s.decorated),        flag(s.fullscreen),
    };
    static_assert(std::size(values) == std::size(kSnapshotFieldNames));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        append_member(out, kSnapshotFieldNames[i], values[i], i + 1 == std::size(values));
    }
}

}  // namespace

std::string write_state_file(const SnapshotRecords& records) {
    if (records.empty()) return "{}";
    std::string out = "{\n";
    std::size_t remaining = records.size();
    for (const auto& [label, snapshot] : records) {
        out += "  ";
        out += quoted(label);
        out += ": {\n";
        append_record(out, snapshot);
        out += --remaining == 0 ? "  }\n" : "  },\n";
    }
    out += "}";
    return out;
}

}  // namespace zarn::services
