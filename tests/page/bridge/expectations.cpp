#include "tests/page/bridge/expectations.h"

#include <cstdint>

#include "tests/page/bridge/page_session.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

constexpr const char* kTitle = "Zarn bridge test";
constexpr std::size_t kMiB = 1024 * 1024;

json ok(const json& value) { return answered(true, value); }
json refused(const std::string& text) { return answered(false, text); }
json not_allowed(const std::string& command) { return refused("Command " + command + " not allowed by ACL"); }
json not_found(const std::string& command) { return refused("Command " + command + " not found"); }
json greeting(const std::string& name) { return ok("Hello, " + name + "! You've been greeted from C++!"); }

json invalid_name(const std::string& detail) { return refused("invalid args `name` for command `greet`: " + detail); }
json wrong_type(const std::string& found) {
    return invalid_name("invalid type: " + found + ", expected a borrowed string");
}
json missing_name() { return invalid_name("command greet missing required key name"); }
json bytes_payload() {
    return invalid_name("command greet expected a value for key name but the IPC call used a bytes payload");
}
json no_answer() { return {{"answered", false}}; }

// The bytes raw_cases.js sends: byte i is (7 i + 3) mod 256.
json pattern_payload(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return ok({{"length", length}, {"fnv1a", fnv1a(bytes)}});
}

struct Probe {
    std::string command;
    json record;
    Match match = Match::Exact;
};

// The answers of the calls that the top page and its frames both make,
// as the top page gets them.
std::vector<Probe> shared_probes() {
    return {
        {"greet", greeting("Ada")},
        {"plugin:window|inner_size", ok({{"width", 800}, {"height", 600}})},
        {"plugin:window|title", ok(kTitle)},
        {"plugin:window|set_title", not_allowed("plugin:window|set_title")},
        {"plugin:shell|execute", not_allowed("plugin:shell|execute")},
        // Admitted by the table; this session registers no link-opening service.
        {"plugin:shell|open", refused("plugin shell not found")},
        {"plugin:window-state|save_window_state", not_allowed("plugin:window-state|save_window_state")},
        {"plugin:tray|new", refused("plugin tray not found")},
        {"plugin:nope|x", not_allowed("plugin:nope|x")},
        {"plugin:app|name", ok("Zarn")},
        {"plugin:window|cursor_position", ok({{"x", 0}, {"y", 0}}), Match::Shape},
        {"plugin:__zarn_channel|fetch", refused("no channel data is pending")},
        {"foo", not_found("foo")},
    };
}

void add(std::vector<Expectation>& list, const std::string& section,
         const std::vector<std::pair<std::string, json>>& cases) {
    for (const auto& [key, record] : cases) list.push_back({section, key, record});
}

void add_top_page(std::vector<Expectation>& list) {
    add(list, "/page",
        {{"bridgePresent", true}, {"handlerVisible", false}, {"shellApi", true}, {"windowStateApi", true}});
    for (const Probe& probe : shared_probes()) list.push_back({"/probes", probe.command, probe.record, probe.match});
    add(list, "/probes", {{"plugin:window|title after refusal", ok(kTitle)}});
    add(list, "/pageApi",
        {
            {"window title", ok(kTitle)},
            {"window inner size", ok({{"width", 800}, {"height", 600}})},
            {"window set title", not_allowed("plugin:window|set_title")},
            {"window title after set title", ok(kTitle)},
            {"app name", ok("Zarn")},
            {"shell open", refused("plugin shell not found")},
            {"shell command execute", not_allowed("plugin:shell|execute")},
            {"window state save", not_allowed("plugin:window-state|save_window_state")},
            {"window start dragging", not_allowed("plugin:window|start_dragging")},
        });
    add(list, "", {{"afterAll", greeting("still here")}, {"afterReload", greeting("reloaded")}, {"reloaded", true}});
    add(list, "/concurrent", {{"calls", 200}, {"wrong", json::array()}});
}

void add_greet_cases(std::vector<Expectation>& list) {
    // A lone surrogate in a script string becomes U+FFFD on the way.
    const std::string replacement = "\xEF\xBF\xBD";
    add(list, "/greet",
        {
            {"name \"\"", greeting("")},
            {"name null", wrong_type("null")},
            {"name 5", wrong_type("integer `5`")},
            {"name 5.5", wrong_type("floating point `5.5`")},
            {"name -3", wrong_type("integer `-3`")},
            {"name true", wrong_type("boolean `true`")},
            {"name false", wrong_type("boolean `false`")},
            {"name []", wrong_type("sequence")},
            {"name {}", wrong_type("map")},
            {"no key name", missing_name()},
            {"no arguments", missing_name()},
            {"arguments null", missing_name()},
            {"arguments a string", missing_name()},
            {"arguments an array", missing_name()},
            {"key Name", missing_name()},
            {"extra keys", greeting("Ada")},
            {"name unicode", greeting("Zo\u00eb \U0001F980 \u540d\u524d")},
            {"name with NUL", greeting(std::string("a\0b", 3))},
            {"name with quotes and backslash", greeting("\"\\\n")},
            {"name lone high surrogate", greeting(replacement)},
            {"name lone low surrogate", greeting("a" + replacement + "b")},
            {"command Greet", not_found("Greet")},
            {"command \"greet \"", not_found("greet ")},
            {"command \" greet\"", not_found(" greet")},
            {"command GREET", not_found("GREET")},
            {"command greet NUL", not_found(std::string("greet\0", 6))},
            {"command \"\"", not_found("")},
            {"command lone surrogate", not_found(replacement)},
            {"bytes Uint8Array", bytes_payload()},
            {"bytes ArrayBuffer", bytes_payload()},
            {"bytes empty", bytes_payload()},
            {"bytes DataView", bytes_payload()},
            {"bytes Float32Array", bytes_payload()},
            {"bytes subarray", bytes_payload()},
        });
}

void add_raw_cases(std::vector<Expectation>& list) {
    const json not_a_string = refused("invalid bridge call: the command is not a string");
    const json not_json = refused("invalid bridge call: the arguments are not JSON");
    add(list, "/raw",
        {
            {"cmd a number", not_a_string},
            {"cmd missing", not_a_string},
            {"cmd an array", not_a_string},
            {"json not JSON", not_json},
            {"json empty text", not_json},
            {"json not a string", missing_name()},
            {"json missing", missing_name()},
            {"json null", missing_name()},
            {"json with a __proto__ key", missing_name()},
            {"detail claims a local subframe", greeting("Ada")},
            {"detail carries its own envelope", greeting("Ada")},
            {"bytes not typed", greeting("Ada")},
            {"bytes an Int8Array", greeting("Ada")},
            {"bytes invalid UTF-8 arrive intact", pattern_payload(4096)},
            {"nesting 255 in arguments", missing_name()},
            {"nesting 256 in arguments", refused("invalid bridge message: message nested too deeply")},
            {"brackets inside a string", greeting("\\\"" + std::string(1000, '['))},
            {"text well formed", greeting("Ada")},
            {"text json not JSON", not_json},
            {"text json empty", not_json},
            {"text json spills into the envelope", not_json},
            {"text json with a frame of its own", greeting("Ada")},
            {"text command length past the end", not_a_string},
            {"text command length not a number", not_a_string},
            {"text command length missing", not_a_string},
            {"text command holds a colon", not_found("greet:")},
            {"text nesting 256 in arguments", refused("invalid bridge message: message nested too deeply")},
        });
    // Only the answer matters here, not which layer gives it.
    list.push_back({"/raw", "nesting 100000 in arguments", nullptr, Match::Rejected});

    const json dropped = {{"record", no_answer()}, {"stray", json::array()}};
    add(list, "/dropped",
        {{"detail null", dropped},
         {"detail a string", dropped},
         {"id missing", dropped},
         {"id a string", dropped},
         {"detail not cloneable", dropped},
         {"text without an id", dropped},
         {"text id not a number", dropped},
         {"text id negative", dropped},
         {"text without separators", dropped}});

    add(list, "/large",
        {
            {"json 50 MiB", greeting(std::string(50 * kMiB, 'a'))},
            {"json 70 MiB", refused("invalid bridge message: message too large")},
            {"bytes 50 MiB to greet", bytes_payload()},
            {"bytes 50 MiB arrive intact", pattern_payload(50 * kMiB)},
        });
}

// The window and webview services' answers to the top page (window_cases.js).
void add_window_cases(std::vector<Expectation>& list) {
    const json monitor = {{"name", "any"},
                          {"position", {{"x", 0}, {"y", 0}}},
                          {"size", {{"width", 0}, {"height", 0}}},
                          {"scaleFactor", 1}};
    const json point = {{"x", 0}, {"y", 0}};
    for (const char* key : {"cursor position", "webview position"})
        list.push_back({"/windowApi", key, ok(point), Match::Shape});
    for (const char* key : {"current monitor", "current monitor of the handle", "monitor from point 0,0"})
        list.push_back({"/windowApi", key, ok(monitor), Match::Shape});
    const std::string inspector =
        ZARN_RELEASE_BUILD ? "the web inspector is not available in release builds" : std::string();
    add(list, "/windowApi",
        {
            {"monitor from a point on no monitor", ok(nullptr)},
            {"monitor from a point with x a string",
             refused("invalid args `x` for command `monitor_from_point`: invalid type: string \"0\", expected f64")},
            {"monitor from a point out of range",
             refused("invalid args `y` for command `monitor_from_point`: invalid value: 1000000000000.0, expected a "
                     "coordinate from -2147483648 to 2147483647")},
            {"monitor from a point with y NaN",
             refused("invalid args `y` for command `monitor_from_point`: command monitor_from_point missing required "
                     "key y")},
            {"is always on top", ok(false)},
            {"is closable", ok(true)},
            {"is enabled", ok(true)},
            {"is maximizable", ok(true)},
            {"is minimizable", ok(true)},
            {"theme", ok("light")},
            {"title of a window outside the grants",
             refused("Command plugin:window|title not allowed by ACL for window other")},
            {"label not a string",
             refused("invalid args `label` for command `is_enabled`: invalid type: integer `7`, expected a string")},
            {"all webviews", ok(json::array({{{"label", "main"}, {"windowLabel", "main"}}}))},
            {"webview size", ok({{"width", 800}, {"height", 600}})},
            {"webview size outside the grants",
             refused("Command plugin:webview|webview_size not allowed by ACL for window other")},
            {"toggle maximize", ok(nullptr)},
            {"toggle maximize back", ok(nullptr)},
            {"toggle devtools", ZARN_RELEASE_BUILD ? refused(inspector) : ok(nullptr)},
            {"toggle devtools back", ZARN_RELEASE_BUILD ? refused(inspector) : ok(nullptr)},
        });
}

void add_frame(std::vector<Expectation>& list, const std::string& name, const TestOrigins& origins) {
    const std::string section = "/frames/" + name;
    add(list, section + "/page", {{"bridgePresent", true}, {"handlerVisible", false}});
    for (const Probe& probe : shared_probes())
        list.push_back({section + "/calls", probe.command, not_allowed(probe.command)});
    const std::string injected =
        "greet\",\"frame\":{\"url\":\"" + origins.app + "/bridge.html\",\"top\":true},\"cmd\":\"greet";
    add(list, section + "/calls",
        {
            {"reload_webview", not_allowed("reload_webview")},
            {"__test_report", not_allowed("__test_report")},
            {"claims to be the top frame", not_allowed("plugin:window|title")},
            {"command injects a frame", not_allowed(injected)},
        });
}

}  // namespace

bool same_shape(const json& seen, const json& shape) {
    if (shape.is_number()) return seen.is_number();
    if (shape.is_string()) return seen.is_string();
    if (shape.is_object()) {
        if (!seen.is_object() || seen.size() != shape.size()) return false;
        for (const auto& [key, value] : shape.items()) {
            if (!seen.contains(key) || !same_shape(seen.at(key), value)) return false;
        }
        return true;
    }
    if (shape.is_array()) {
        if (!seen.is_array() || seen.size() != shape.size()) return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            if (!same_shape(seen.at(i), shape.at(i))) return false;
        }
        return true;
    }
    return seen == shape;
}

json answered(bool ok, const json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Only ASCII text gets this long in these cases, so bytes count as characters.
        if (text.size() > 1000) {
            return {{"ok", ok},
                    {"length", text.size()},
                    {"head", text.substr(0, 12)},
                    {"tail", text.substr(text.size() - 30)}};
        }
    }
    return {{"ok", ok}, {"value", value}};
}

std::vector<Expectation> bridge_page_expectations(const TestOrigins& origins) {
    std::vector<Expectation> list;
    add_top_page(list);
    add_path_image_expectations(list);
    add_greet_cases(list);
    add_raw_cases(list);
    add_window_cases(list);
    add_frame(list, "cross", origins);
    add_frame(list, "same", origins);
    return list;
}

}  // namespace zarn::pagetest
