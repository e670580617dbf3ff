// Runs every entry of urlpatterntestdata.json against the pattern engine:
// construction (or its failure), the eight pattern strings, test() and
// exec() with their groups and echoed inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/core/json_surrogate_escapes.h"
#include "shell/url/url.h"
#include "shell/urlpattern/url_pattern.h"

namespace {

using nlohmann::json;
using zarn::urlpattern::ComponentResult;
using zarn::urlpattern::Init;
using zarn::urlpattern::Input;
using zarn::urlpattern::MatchResult;
using zarn::urlpattern::Options;
using zarn::urlpattern::UrlPattern;

// Entries expected to fail, by index in the file, each with its reason.
// None at present.
struct KnownFailure {
    // Zero-based position in the top-level array, so an entry inserted earlier in the data shifts
    // it.
    std::size_t index;
    const char* reason;
};
// std::array permits a size of zero, which a built-in array does not, so the loop over the table
// still compiles while it is empty.
constexpr std::array<KnownFailure, 0> kKnownFailures{};

// These names serve as JSON keys and as the selectors that `pattern_string_of` and `result_of`
// compare against, so the spellings must agree in all those places.
const char* const kComponents[] = {"protocol", "username", "password", "hostname",
                                   "port",     "pathname", "search",   "hash"};

// A key that is missing leaves its field without a value, which differs from a key holding an
// empty string. A member that is not a string throws, and the test reports the entry as malformed.
Init to_init(const json& object) {
    Init init;
    const auto take = [&object](const char* key, std::optional<std::string>& field) {
        if (object.contains(key)) {
            field = object.at(key).get<std::string>();
        }
    };
    take("protocol", init.protocol);
    take("username", init.username);
    take("password", init.password);
    take("hostname", init.hostname);
    take("port", init.port);
    take("pathname", init.pathname);
    take("search", init.search);
    take("hash", init.hash);
    take("baseURL", init.base_url);
    return init;
}

// Any name not tested here falls through to `base_url`. `check_inputs_echo` relies on that when it
// asks for "baseURL".
const std::optional<std::string>& field_of(const Init& init, const std::string& name) {
    if (name == "protocol") return init.protocol;
    if (name == "username") return init.username;
    if (name == "password") return init.password;
    if (name == "hostname") return init.hostname;
    if (name == "port") return init.port;
    if (name == "pathname") return init.pathname;
    if (name == "search") return init.search;
    if (name == "hash") return init.hash;
    return init.base_url;
}

// The last component needs no test of its own: a name that matches nothing above is taken as
// "hash", so callers must pass a name from `kComponents`.
const std::string& pattern_string_of(const UrlPattern& pattern, const std::string& name) {
    if (name == "protocol") return pattern.protocol();
    if (name == "username") return pattern.username();
    if (name == "password") return pattern.password();
    if (name == "hostname") return pattern.hostname();
    if (name == "port") return pattern.port();
    if (name == "pathname") return pattern.pathname();
    if (name == "search") return pattern.search();
    return pattern.hash();
}

// Selects as `pattern_string_of` does, with "hash" as the fallthrough.
const ComponentResult& result_of(const MatchResult& result, const std::string& name) {
    if (name == "protocol") return result.protocol;
    if (name == "username") return result.username;
    if (name == "password") return result.password;
    if (name == "hostname") return result.hostname;
    if (name == "port") return result.port;
    if (name == "pathname") return result.pathname;
    if (name == "search") return result.search;
    return result.hash;
}

// The constructor call the argument list stands for, as script overload
// resolution picks it: a second string (or any third argument) selects the
// (input, baseURL, options) form, where an object in the baseURL slot
// becomes "[object Object]" and a string cannot be an options dictionary.
zarn::Result<UrlPattern> construct(const json& args, std::optional<std::string>& base_url) {
    // No arguments at all stands for an empty dictionary.
    if (args.empty()) {
        return UrlPattern::compile(Init{});
    }
    Options options;
    const bool base_form = args.size() >= 3 || (args.size() == 2 && args[1].is_string());
    const json* options_arg = nullptr;
    if (base_form) {
        // `base_url` is also an output: `run_entry` hands it on to `default_pattern_string`, which
        // works out the inherited components from it.
        base_url = args[1].is_string() ? args[1].get<std::string>() : std::string("[object Object]");
        options_arg = args.size() >= 3 ? &args[2] : nullptr;
    } else if (args.size() == 2) {
        options_arg = &args[1];
    }
    if (options_arg != nullptr) {
        if (!options_arg->is_object()) {
            return zarn::make_error("options must be a dictionary");
        }
        options.ignore_case = options_arg->value("ignoreCase", false);
    }
    if (args[0].is_string()) {
        return UrlPattern::compile(args[0].get<std::string>(), base_url, options);
    }
    // This must come before the assignment below, while `base_url` can only hold a separate
    // argument and not the dictionary's own base.
    if (base_url) {
        return zarn::make_error("a base URL cannot accompany a dictionary");
    }
    const Init init = to_init(args[0]);
    // Reports the dictionary's own base to the caller, so that inherited components are expected
    // for this form too.
    base_url = init.base_url;
    return UrlPattern::compile(init, options);
}

// The pattern string expected for a component the entry does not list.
std::string default_pattern_string(const json& entry, const std::string& name,
                                   const std::optional<std::string>& base_url) {
    const json& empties = entry.value("exactly_empty_components", json::array());
    // Checked first, because a component listed as exactly empty overrides both the wildcard and
    // anything inherited from the base.
    if (std::find(empties.begin(), empties.end(), name) != empties.end()) {
        return "";
    }
    const json& first = entry["pattern"].empty() ? json::object() : entry["pattern"][0];
    if (first.is_object()) {
        // A component given as an empty string is not returned here but goes on through the rules
        // below.
        if (first.contains(name) && !first[name].get<std::string>().empty()) {
            return first[name].get<std::string>();
        }
        static const std::vector<std::string> chain = {"protocol", "hostname", "port", "pathname", "search", "hash"};
        const auto at = std::find(chain.begin(), chain.end(), name);
        for (auto earlier = chain.begin(); at != chain.end() && earlier != at; ++earlier) {
            if (first.contains(*earlier)) {
                return "*";
            }
        }
    }
    // Username and password are not taken from the base; they fall to "*".
    if (base_url && name != "username" && name != "password") {
        const auto base = zarn::url::parse(*base_url);
        if (base) {
            if (name == "protocol") return base->scheme;
            if (name == "hostname") return base->hostname();
            if (name == "port") return base->port_string();
            if (name == "pathname") return base->pathname();
            // A base without a query expects an empty pattern, not the wildcard. The fragment
            // works the same way.
            if (name == "search") return base->query.value_or("");
            if (name == "hash") return base->fragment.value_or("");
        }
    }
    return "*";
}

// Compares the echoed arguments with the expected ones by position and returns the first
// difference. The sizes are compared first so that the same index is valid in both lists.
std::optional<std::string> check_inputs_echo(const json& expected, const MatchResult& result) {
    if (expected.size() != result.inputs.size()) {
        return "exec().inputs has " + std::to_string(result.inputs.size()) + " entries";
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& actual = result.inputs[i];
        // The kind has to match as well as the content: an address must come back as the string
        // alternative and a dictionary as an `Init`.
        if (expected[i].is_string()) {
            const auto* text = std::get_if<std::string>(&actual);
            if (text == nullptr || *text != expected[i].get<std::string>()) {
                return "exec().inputs[" + std::to_string(i) + "] differs";
            }
            continue;
        }
        const auto* init = std::get_if<Init>(&actual);
        if (init == nullptr) {
            return "exec().inputs[" + std::to_string(i) + "] is not a dictionary";
        }
        const Init want = to_init(expected[i]);
        for (const std::string name :
             {"protocol", "username", "password", "hostname", "port", "pathname", "search", "hash", "baseURL"}) {
            // Comparing the optionals tells a missing member from an empty one, so a dictionary
            // echoed with an added "" field counts as different.
            if (field_of(*init, name) != field_of(want, name)) {
                return "exec().inputs[" + std::to_string(i) + "]." + name + " differs";
            }
        }
    }
    return std::nullopt;
}

// Checks the input and the groups of one component, and returns a description of the first
// difference.
std::optional<std::string> check_component(const json& entry, const std::string& name, const MatchResult& result) {
    const json& expected_match = entry["expected_match"];
    const json& empties = entry.value("exactly_empty_components", json::array());
    const bool empty = std::find(empties.begin(), empties.end(), name) != empties.end();
    // The expectation for a component the entry leaves out: empty input, with the wildcard's group
    // "0" matching empty text. A component listed as exactly empty has no wildcard and so no
    // groups.
    json expected = {{"input", ""}, {"groups", empty ? json::object() : json{{"0", ""}}}};
    if (expected_match.contains(name)) {
        // The listed expectation replaces the default as a whole; the two are not merged.
        expected = expected_match[name];
    }
    const ComponentResult& actual = result_of(result, name);
    if (actual.input != expected["input"].get<std::string>()) {
        return name + ".input is \"" + actual.input + "\"";
    }
    // Maps make the comparison independent of group order.
    std::map<std::string, std::optional<std::string>> actual_groups(actual.groups.begin(), actual.groups.end());
    std::map<std::string, std::optional<std::string>> expected_groups;
    for (const auto& [key, value] : expected["groups"].items()) {
        // JSON null stands for a group that took no part in the match, which differs from one that
        // matched an empty string.
        expected_groups[key] = value.is_null() ? std::nullopt : std::optional<std::string>(value.get<std::string>());
    }
    // The size test catches duplicate names, which a map would hide: two groups called "a" leave
    // one map entry but two in the vector.
    if (actual_groups != expected_groups || actual_groups.size() != actual.groups.size()) {
        std::string text = name + ".groups are {";
        for (const auto& [key, value] : actual.groups) {
            text += key + ": " + (value ? "\"" + *value + "\"" : "undefined") + ", ";
        }
        return text + "}";
    }
    return std::nullopt;
}

// No value when the entry passes; otherwise what went wrong.
std::optional<std::string> run_entry(const json& entry) {
    // Filled in by `construct` and read again when the default pattern strings are worked out.
    std::optional<std::string> base_url;
    auto pattern = construct(entry["pattern"], base_url);
    // When the member is missing, the null default compares unequal to "error", so the pattern is
    // expected to construct.
    const bool expect_error = entry.value("expected_obj", json()) == "error";
    if (expect_error) {
        return pattern ? std::optional<std::string>("constructed, expected an error") : std::nullopt;
    }
    if (!pattern) {
        return "construction failed: " + pattern.error().message;
    }
    const json& expected_obj = entry.value("expected_obj", json::object());
    for (const std::string name : kComponents) {
        // A string recorded in the entry takes precedence; otherwise the expectation is derived
        // from the constructor arguments.
        const std::string expected = expected_obj.contains(name) ? expected_obj[name].get<std::string>()
                                                                 : default_pattern_string(entry, name, base_url);
        if (pattern_string_of(*pattern, name) != expected) {
            return name + " pattern is \"" + pattern_string_of(*pattern, name) + "\", expected \"" + expected + "\"";
        }
    }
    // An entry without this member checks construction only. That is different from a null member,
    // which demands that nothing matches.
    if (!entry.contains("expected_match")) {
        return std::nullopt;
    }
    const json& args = entry.value("inputs", json::array());
    // With no recorded inputs, the pattern is tested against an empty dictionary.
    Input input{Init{}, std::nullopt};
    if (!args.empty()) {
        input.value = args[0].is_string() ? std::variant<std::string, Init>(args[0].get<std::string>())
                                          : std::variant<std::string, Init>(to_init(args[0]));
    }
    if (args.size() > 1) {
        input.base_url = args[1].get<std::string>();
    }
    // Both calls get the same input, and the checks below require them to agree on error, no match
    // or match.
    const auto tested = pattern->test(input);
    const auto executed = pattern->exec(input);
    const json& expected_match = entry["expected_match"];
    if (expected_match == "error") {
        // Both calls must return an error; one of them succeeding is enough to fail the entry.
        return !tested && !executed ? std::nullopt : std::optional<std::string>("matched, expected an error");
    }
    if (!tested || !executed) {
        return "matching failed: " + (!tested ? tested.error().message : executed.error().message);
    }
    if (expected_match.is_null()) {
        // The results are dereferenced only after the error check above. For `exec` this yields
        // the inner optional, which is empty when there is no match.
        return !*tested && !*executed ? std::nullopt : std::optional<std::string>("matched, expected no match");
    }
    if (!*tested || !*executed) {
        return std::string("no match, expected one");
    }
    for (const std::string name : kComponents) {
        // The first dereference unwraps the result and the second the optional, both known to hold
        // a value by now.
        if (auto failure = check_component(entry, name, **executed)) {
            return failure;
        }
    }
    // Unless the entry records its own echoed inputs, the arguments themselves are expected back.
    return check_inputs_echo(expected_match.value("inputs", args), **executed);
}

// Reads the raw bytes in binary mode; no value means the file could not be opened.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the entries independently and compares each outcome with the known-failure table, so one
// bad entry does not hide the results of the rest.
TEST(UrlPatternTestData, EveryEntryBehavesAsRecorded) {
    const std::string path = std::string(ZARN_WPT_DIR) + "/urlpatterntestdata.json";
    const auto text = read_file(path);
    if (!text) {
        GTEST_SKIP() << "conformance data not found at " << path << " (set ZARN_WPT_DIR)";
    }
    json entries;
    try {
        // The data holds lone surrogates a script engine would read as U+FFFD.
        entries = json::parse(zarn::replace_lone_surrogate_escapes(*text));
    } catch (const json::exception& error) {
        FAIL() << "cannot read " << path << ": " << error.what();
    }
    // Keyed by index so that each entry can be looked up directly in the loop.
    std::map<std::size_t, std::string> known;
    for (const auto& failure : kKnownFailures) {
        known[failure.index] = failure.reason;
    }
    std::size_t passed = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        std::optional<std::string> failure;
        try {
            failure = run_entry(entries[index]);
        } catch (const json::exception& error) {
            // A JSON access or type error becomes the failure text of this entry alone.
            failure = std::string("malformed entry: ") + error.what();
        }
        if (!failure) {
            ++passed;
            EXPECT_FALSE(known.contains(index)) << "entry " << index << " passes; drop it from kKnownFailures";
            continue;
        }
        // A listed entry that fails is passed over silently and shows up only as a gap between the
        // two totals.
        if (!known.contains(index)) {
            ADD_FAILURE() << "entry " << index << " " << entries[index].dump() << "\n  " << *failure;
        }
    }
    std::printf("wpt urlpatterntestdata: %zu/%zu passed\n", passed, entries.size());
}

}  // namespace
