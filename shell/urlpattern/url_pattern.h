#pragma once
// URL patterns as the WHATWG URL Pattern Standard defines them: a pattern
// compiles once (constructor string or dictionary form) and then tests or
// matches addresses. Errors are values; nothing throws across this boundary.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "shell/core/result.h"
#include "shell/url/url.h"

namespace zarn::urlpattern {

// The URLPatternInit dictionary.
struct Init {
    std::optional<std::string> protocol, username, password, hostname, port, pathname, search, hash, base_url;
};

struct Options {
    bool ignore_case = false;
};

// One component of a match: the canonicalised input and its groups, in the
// order the pattern names them; an optional group that took no part in the
// match has no value.
struct ComponentResult {
    std::string input;
    std::vector<std::pair<std::string, std::optional<std::string>>> groups;
};

struct MatchResult {
    ComponentResult protocol, username, password, hostname, port, pathname, search, hash;
    // What was matched: the address or dictionary, then the base URL if one
    // was given with an address.
    std::vector<std::variant<std::string, Init>> inputs;
};

// What test() and exec() accept: an address (with an optional base), or a
// dictionary.
struct Input {
    std::variant<std::string, Init> value;
    std::optional<std::string> base_url;
};

class UrlPattern {
public:
    // The constructor-string form, with an optional base URL.
    static Result<UrlPattern> compile(std::string_view pattern, std::optional<std::string_view> base_url = std::nullopt,
                                      Options options = {});
    // The dictionary form.
    static Result<UrlPattern> compile(const Init& init, Options options = {});

    // The standard's "parse a constructor string" step alone: the dictionary
    // that a constructor string stands for, before it is processed.
    static Result<Init> parse_constructor_string(std::string_view pattern);

    // test(): an error (a TypeError in script) is returned as an error value.
    Result<bool> test(const Input& input) const;
    // exec(): no match is an empty optional.
    Result<std::optional<MatchResult>> exec(const Input& input) const;

    // Shorthand for the common case: an error counts as no match.
    bool matches(std::string_view url) const;
    // The same test of an address that is already parsed, as url::parse
    // returns it: components are read from the record, and "*" components
    // are neither serialized nor scanned. Agrees with test() of the text the
    // record was parsed from. A record assembled by hand must hold only what
    // the parser could have put there (no line breaks, for instance).
    bool matches(const url::Url& url) const;

    // The pattern strings of the eight components.
    const std::string& protocol() const;
    const std::string& username() const;
    const std::string& password() const;
    const std::string& hostname() const;
    const std::string& port() const;
    const std::string& pathname() const;
    const std::string& search() const;
    const std::string& hash() const;
    bool has_regexp_groups() const;

    UrlPattern(UrlPattern&&) noexcept;
    UrlPattern& operator=(UrlPattern&&) noexcept;
    ~UrlPattern();

private:
    struct Impl;
    explicit UrlPattern(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zarn::urlpattern
