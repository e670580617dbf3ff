/*
 * Parses version text into a SemVer and prints one back. parse_semver peels the text from the
 * right: build metadata first, then the pre-release, and what is left must be three dotted
 * numbers. Each piece is checked as it is cut off, and the first failure is returned as an error,
 * so a caller gets either a fully checked version or none.
 */
#include "shell/app/semver.h"

#include <charconv>
#include <vector>

namespace zarn::app {
namespace {

bool is_alnum_or_hyphen(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_numeric(std::string_view s) {
    // Without this, the loop would accept empty text, and the middle part of "1..3" would pass as
    // a number.
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

Result<std::uint64_t> parse_core_number(std::string_view text, std::string_view what) {
    if (!is_numeric(text)) return make_error("invalid " + std::string(what) + " in version");
    if (text.size() > 1 && text.front() == '0')
        return make_error("leading zero in " + std::string(what) + " of version");
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text is known to be all digits here, so what remains to catch is overflow:
    // 18446744073709551616 is one too large for 64 bits.
    if (ec != std::errc() || end != text.data() + text.size())
        return make_error(std::string(what) + " of version out of range");
    return value;
}

// Dot-separated identifiers; numeric pre-release identifiers have no leading zero.
Result<void> check_identifiers(std::string_view text, bool pre_release) {
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // Catches "a..b", a leading or trailing dot, and wholly empty text, so "1.2.3-" and
        // "1.2.3+" are errors.
        if (part.empty()) return make_error("empty identifier in version");
        for (char c : part) {
            if (!is_alnum_or_hyphen(c)) return make_error("invalid character in version identifier");
        }
        // "1.0.0-01" fails here, while "1.0.0-0", "1.0.0-01a" and "1.0.0+01" pass.
        if (pre_release && is_numeric(part) && part.size() > 1 && part.front() == '0')
            return make_error("leading zero in pre-release identifier");
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return success();
}

}  // namespace

std::string SemVer::to_string() const {
    std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // parse_semver rejects an empty pre-release or build, so an empty field can only mean that the
    // part was absent.
    if (!pre.empty()) out += "-" + pre;
    if (!build.empty()) out += "+" + build;
    return out;
}

Result<SemVer> parse_semver(std::string_view text) {
    SemVer version;
    std::string_view rest = text;
    // The plus sign must be handled before the hyphen, because build metadata may contain hyphens:
    // "1.2.3+a-b" has build "a-b" and no pre-release.
    if (auto plus = rest.find('+'); plus != std::string_view::npos) {
        version.build = std::string(rest.substr(plus + 1));
        if (auto ok = check_identifiers(version.build, false); !ok) return std::move(ok).error();
        rest = rest.substr(0, plus);
    }
    // Only the first hyphen separates; later ones belong to the pre-release, as in "1.0.0-x-y".
    if (auto dash = rest.find('-'); dash != std::string_view::npos) {
        version.pre = std::string(rest.substr(dash + 1));
        if (auto ok = check_identifiers(version.pre, true); !ok) return std::move(ok).error();
        rest = rest.substr(0, dash);
    }
    std::vector<std::string_view> core;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = rest.find('.', start);
        core.push_back(rest.substr(start, dot == std::string_view::npos ? rest.npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Only the number of parts is checked here; empty or non-digit parts are left to
    // parse_core_number.
    if (core.size() != 3) return make_error("version '" + std::string(text) + "' is not major.minor.patch");
    auto major = parse_core_number(core[0], "major");
    if (!major) return std::move(major).error();
    auto minor = parse_core_number(core[1], "minor");
    if (!minor) return std::move(minor).error();
    auto patch = parse_core_number(core[2], "patch");
    if (!patch) return std::move(patch).error();
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

}  // namespace zarn::app
