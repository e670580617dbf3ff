/*
 * Brings one component's text into the form the URL parser would store. Most functions parse the
 * text from a chosen parser state into a fresh dummy record and read the matching field back, so
 * no state is shared between calls. User names and passwords are only percent-encoded, and IPv6
 * text is checked character by character. Where empty text could upset the parser it returns early
 * as an empty string.
 */
#include "shell/urlpattern/canonicalize.h"

#include <algorithm>

#include "shell/url/url.h"

namespace zarn::urlpattern::detail {
namespace {

// The record "https://dummy.invalid/" parses to.
url::Url dummy_url() {
    url::Url dummy;
    dummy.scheme = "https";
    dummy.host = "dummy.invalid";
    // One empty segment stands for the path "/". The two path functions clear it before parsing,
    // so that it cannot end up in their result.
    dummy.path.emplace_back();
    return dummy;
}

bool is_ascii_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

Result<std::string> canonicalize_protocol(std::string_view value) {
    if (value.empty()) {
        return std::string();
    }
    // The whole-URL entry point, not the protocol setter's state override,
    // whose restrictions only suit the setter.
    auto parsed = url::parse(std::string(value) + "://dummy.invalid/");
    if (!parsed) {
        return make_error("invalid protocol \"" + std::string(value) + "\"");
    }
    return std::move(parsed->scheme);
}

Result<std::string> canonicalize_username(std::string_view value) {
    return url::percent_encode(value, url::EncodeSet::Userinfo);
}

Result<std::string> canonicalize_password(std::string_view value) {
    return url::percent_encode(value, url::EncodeSet::Userinfo);
}

Result<std::string> canonicalize_hostname(std::string_view value) {
    if (value.empty()) {
        return std::string();
    }
    url::Url dummy = dummy_url();
    if (!url::parse_into(value, dummy, url::ParserState::Hostname)) {
        return make_error("invalid hostname \"" + std::string(value) + "\"");
    }
    return dummy.host.value_or(std::string());
}

// Checks the characters, not the structure of an address, so a piece such as "[2001:DB8" is
// accepted and comes out as "[2001:db8".
Result<std::string> canonicalize_ipv6_hostname(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (const char c : value) {
        if (!is_ascii_hex_digit(c) && c != '[' && c != ']' && c != ':') {
            return make_error("invalid IPv6 hostname \"" + std::string(value) + "\"");
        }
        result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return result;
}

Result<std::string> canonicalize_port(std::string_view value, std::optional<std::string_view> protocol) {
    if (value.empty()) {
        return std::string();
    }
    url::Url dummy = dummy_url();
    if (protocol) {
        // The scheme decides which port is the default and so dropped.
        dummy.scheme = std::string(*protocol);
    }
    if (!url::parse_into(value, dummy, url::ParserState::Port)) {
        return make_error("invalid port \"" + std::string(value) + "\"");
    }
    // The parser leaves the port unset when it is the scheme's default, and that becomes "": with
    // "https", "443" gives "" while "8080" gives "8080".
    return dummy.port ? std::to_string(*dummy.port) : std::string();
}

Result<std::string> canonicalize_pathname(std::string_view value) {
    if (value.empty()) {
        return std::string();
    }
    // The parser would prepend "/" to a relative piece, and "/." could
    // collapse; "/-" keeps both from happening and is removed again below.
    const bool leading_slash = value.front() == '/';
    std::string modified = leading_slash ? std::string() : std::string("/-");
    modified += value;
    url::Url dummy = dummy_url();
    // Parsing appends segments, so the dummy's own empty segment would otherwise stay in front of
    // the parsed ones.
    dummy.path.clear();
    // Failure is not possible from the path start state; the text is kept
    // as far as it parsed.
    (void)url::parse_into(modified, dummy, url::ParserState::PathStart);
    std::string result = dummy.pathname();
    if (!leading_slash) {
        // Takes off the two added characters: "../x" went in as "/-../x", where "-.." is an
        // ordinary segment, and leaves as "../x" again.
        result.erase(0, std::min<std::size_t>(2, result.size()));
    }
    return result;
}

Result<std::string> canonicalize_opaque_pathname(std::string_view value) {
    if (value.empty()) {
        return std::string();
    }
    url::Url dummy = dummy_url();
    dummy.path.clear();
    // The record must hold one unsplit path text instead of segments before the parser starts
    // adding to it.
    dummy.has_opaque_path = true;
    dummy.opaque_path.clear();
    if (!url::parse_into(value, dummy, url::ParserState::OpaquePath)) {
        return make_error("invalid pathname \"" + std::string(value) + "\"");
    }
    return dummy.pathname();
}

Result<std::string> canonicalize_search(std::string_view value) {
    if (value.empty()) {
        return std::string();
    }
    url::Url dummy = dummy_url();
    // The query state appends to the query, so it has to start as an empty text rather than as
    // absent. The fragment below is prepared the same way.
    dummy.query = std::string();
    (void)url::parse_into(value, dummy, url::ParserState::Query);
    return dummy.query.value_or(std::string());
}

Result<std::string> canonicalize_hash(std::string_view value) {
    if (value.empty()) {
        return std::string();
    }
    url::Url dummy = dummy_url();
    dummy.fragment = std::string();
    (void)url::parse_into(value, dummy, url::ParserState::Fragment);
    return dummy.fragment.value_or(std::string());
}

}  // namespace zarn::urlpattern::detail
