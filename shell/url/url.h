#pragma once
// A URL record and the basic URL parser and serializer of the WHATWG URL
// Standard. Strings are UTF-8; callers that receive UTF-16 (script engines,
// JSON with lone surrogates) convert lone surrogates to U+FFFD first, as a
// USVString conversion does.
//
// Ill-formed UTF-8 is never an error and never unsafe: parse, parse_into,
// parse_host and percent_encode first replace each ill-formed subsequence
// (stray or missing continuation bytes, overlong forms, encoded surrogates)
// with U+FFFD, as a UTF-8 decoder does, so "https://a/\xFF" parses as
// "https://a/%EF%BF%BD". percent_decode works on bytes and keeps them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"

namespace zarn::url {

// The parser's states; one of them may be given as a state override (the
// standard's setters, and URL pattern canonicalisation, use that).
enum class ParserState {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Hostname,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
};

struct Url {
    std::string scheme;                 // lower case, without ":"
    std::string username;               // percent-encoded
    std::string password;               // percent-encoded
    std::optional<std::string> host;    // serialized host; "" is the empty host
    std::optional<std::uint16_t> port;  // never the scheme's default port
    std::vector<std::string> path;      // segments, when the path is not opaque
    bool has_opaque_path = false;
    std::string opaque_path;  // when has_opaque_path
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    bool is_special() const;
    bool includes_credentials() const;

    // The URL serializer.
    std::string href(bool exclude_fragment = false) const;
    // The serialization of the URL's origin ("null" for an opaque origin).
    std::string origin() const;

    // The URL API's getters, as a page would read them.
    std::string protocol() const;       // scheme + ":"
    std::string host_and_port() const;  // the `host` getter
    std::string hostname() const;
    std::string port_string() const;
    std::string pathname() const;
    std::string search() const;  // "" or "?..."
    std::string hash() const;    // "" or "#..."
};

// The basic URL parser without a state override: the URL constructor.
// Failure carries the message "Invalid URL".
Result<Url> parse(std::string_view input, const Url* base = nullptr);

// The basic URL parser with a URL and a state override, for setters and URL
// patterns. Returns an error where the standard returns failure; success
// also covers the standard's early "return" without failure.
Result<void> parse_into(std::string_view input, Url& url, ParserState state_override);

// Percent-encode sets of the standard.
enum class EncodeSet {
    C0Control,
    Fragment,
    Query,
    SpecialQuery,
    Path,
    Userinfo,
    Component,
    ApplicationXWwwFormUrlencoded,
};

// UTF-8 percent-encodes `input` with the given set (space_as_plus for the
// form-urlencoded serializer).
std::string percent_encode(std::string_view input, EncodeSet set, bool space_as_plus = false);
// Percent-decodes bytes; invalid escapes are left as they are.
std::string percent_decode(std::string_view input);

bool is_special_scheme(std::string_view scheme);
std::optional<std::uint16_t> default_port(std::string_view scheme);

// The host parser (domain to ASCII through UTS #46, IPv4, IPv6, opaque hosts),
// returning the serialized host. A domain that is ASCII after
// percent-decoding is only lower-cased, even when an "xn--" label in it is
// not valid Punycode; only other domains go through UTS #46.
Result<std::string> parse_host(std::string_view input, bool is_opaque);

}  // namespace zarn::url
