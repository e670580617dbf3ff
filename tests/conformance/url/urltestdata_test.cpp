// Runs every parse case of the web-platform-tests URL data against the URL
// parser: each object entry parses `input` against `base` and compares the
// getters, or expects failure. The data is read in place from ZARN_WPT_DIR.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/json_surrogate_escapes.h"
#include "shell/url/url.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both views point at string literals, so the table can be constexpr and the views stay valid for
// the whole run.
struct KnownFailure {
    std::string_view input;
    std::string_view reason;
};

// Cases whose expectation this parser deliberately does not meet, each with
// its reason. Matched on the input alone: none of them has a base. The data
// snapshot is older than two later parser rules that the parser follows.
constexpr std::string_view kAsciiDomainRule =
    "expects failure, but ASCII domains are now lower-cased and kept even when an "
    "xn-- label is not valid Punycode";
constexpr std::string_view kOpaqueSpaceRule =
    "expects the spaces dropped, but a space just before ? or # in an opaque path "
    "is now kept and the last one encoded as %20";
// Inputs are compared byte for byte, so each spelling of the prefix needs its own row: the `xn--`
// entry does not cover `XN--` or `xN--`.
constexpr KnownFailure kKnownFailures[] = {
    {"http://a.b.c.xn--pokxncvks", kAsciiDomainRule},
    {"http://10.0.0.xn--pokxncvks", kAsciiDomainRule},
    {"http://a.b.c.XN--pokxncvks", kAsciiDomainRule},
    {"http://a.b.c.Xn--pokxncvks", kAsciiDomainRule},
    {"http://10.0.0.XN--pokxncvks", kAsciiDomainRule},
    {"http://10.0.0.xN--pokxncvks", kAsciiDomainRule},
    {"file://xn--/p", kAsciiDomainRule},
    {"https://xn--/", kAsciiDomainRule},
    {"non-special:opaque  ?hi", kOpaqueSpaceRule},
    {"non-special:opaque  #hi", kOpaqueSpaceRule},
};

// A linear search that returns the reason of the first row equal to the input, or nothing when the
// case is expected to pass.
std::optional<std::string_view> known_failure_reason(std::string_view input) {
    for (const KnownFailure& known : kKnownFailures) {
        if (known.input == input) return known.reason;
    }
    return std::nullopt;
}

// Binary mode keeps line endings as they are in the data. A file that cannot be opened gives no
// value, which the test turns into a skip, while an empty file gives an empty string.
std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Why the case failed, or nothing when it passed.
std::optional<std::string> check_case(const json& entry) {
    const std::string input = entry.at("input").get<std::string>();
    const bool expects_failure = entry.value("failure", false);

    std::optional<zarn::url::Url> base;
    // A null base means the input is parsed on its own, and `base` then stays empty.
    if (!entry.at("base").is_null()) {
        auto parsed_base = zarn::url::parse(entry.at("base").get<std::string>());
        if (!parsed_base) {
            // A base that does not parse is enough to satisfy a case that expects failure, because
            // the input could not be resolved against it.
            if (expects_failure) return std::nullopt;
            return "the base does not parse";
        }
        base = std::move(parsed_base).value();
    }

    // The parser takes the base by pointer, with null for none. `base` is declared outside the
    // block above so that it is still alive here.
    auto parsed = zarn::url::parse(input, base ? &*base : nullptr);
    if (expects_failure) {
        if (parsed) return "parsed as " + parsed->href() + " but should fail";
        return std::nullopt;
    }
    if (!parsed) return "failed to parse, expected " + entry.value("href", std::string());

    const zarn::url::Url& url = *parsed;
    // Each key is both the name of the JSON member to compare with and the label printed in a
    // mismatch.
    const std::pair<const char*, std::string> actual[] = {
        {"href", url.href()},        {"protocol", url.protocol()},  {"username", url.username},
        {"password", url.password},  {"host", url.host_and_port()}, {"hostname", url.hostname()},
        {"port", url.port_string()}, {"pathname", url.pathname()},  {"search", url.search()},
        {"hash", url.hash()},        {"origin", url.origin()},
    };
    std::string mismatches;
    for (const auto& [key, value] : actual) {
        // A getter the entry does not list is left unchecked, so an entry without `origin` still
        // passes on its other members.
        if (!entry.contains(key)) continue;
        std::string expected = entry.at(key).get<std::string>();
        if (expected != value) {
            // Mismatches accumulate instead of ending at the first one, so a single run shows
            // every getter that differs.
            mismatches += std::string(key) + ": got \"" + value + "\", want \"" + expected + "\"; ";
        }
    }
    if (mismatches.empty()) return std::nullopt;
    return mismatches;
}

// Sorts each case into passed, known failure or unexpected failure. Only a problem with an
// unlisted input, or a listed input that now passes, fails the test.
TEST(UrlTestData, EveryCasePassesOrIsAKnownFailure) {
    const fs::path path = fs::path(ZARN_WPT_DIR) / "urltestdata.json";
    std::optional<std::string> text = read_file(path);
    // Without the data file the test is skipped, not failed.
    if (!text) GTEST_SKIP() << "no URL conformance data at " << path.string();

    json cases;
    try {
        // The data holds lone surrogates, which become U+FFFD on the way into a URL.
        cases = json::parse(zarn::replace_lone_surrogate_escapes(*text));
    } catch (const json::exception& error) {
        FAIL() << "cannot read " << path.string() << ": " << error.what();
    }
    ASSERT_TRUE(cases.is_array());

    int total = 0;
    int passed = 0;
    for (const json& entry : cases) {
        if (!entry.is_object()) continue;  // strings are section comments
        ++total;
        const std::string input = entry.at("input").get<std::string>();
        const std::string base = entry.at("base").is_null() ? "null" : entry.at("base").dump();
        std::optional<std::string> problem;
        try {
            problem = check_case(entry);
        } catch (const json::exception& error) {
            // A wrongly typed member is reported as this case's problem, and the loop goes on to
            // the next case.
            problem = std::string("malformed case: ") + error.what();
        }
        std::optional<std::string_view> known = known_failure_reason(input);
        if (!problem) {
            ++passed;
            // Keeps the table current: once a listed input passes, its row has to be removed.
            EXPECT_FALSE(known) << "listed as a known failure but passes: " << json(input).dump();
        } else if (known) {
            std::cout << "known failure " << json(input).dump() << ": " << *known << "\n";
        } else {
            // ADD_FAILURE does not end the test, so later cases still run and the totals are
            // printed.
            ADD_FAILURE() << "input " << json(input).dump() << " base " << base << ": " << *problem;
        }
    }
    // Known failures count towards the total but not towards the passed cases, so the two numbers
    // differ even when the test succeeds.
    std::cout << "wpt urltestdata: " << passed << "/" << total << " passed\n";
}

}  // namespace
