/*
 * Builds a URL pattern from eight component matchers and checks addresses against them. Compiling
 * repairs the text, fills absent fields with "*" and compiles the protocol before the path,
 * because the protocol decides how a path is read. test() and exec() reduce their input to eight
 * strings and go through the components in order until one fails. matches() returns a plain yes or
 * no and takes shortcuts for origin-only patterns and "*" components. Those shortcuts have to give
 * the same answer as the full check, so a change to one route concerns the others.
 */
#include "shell/urlpattern/url_pattern.h"

#include <array>
#include <charconv>

#include "shell/url/url.h"
#include "shell/url/utf8.h"
#include "shell/urlpattern/canonical_origin.h"
#include "shell/urlpattern/component.h"
#include "shell/urlpattern/constructor_string_parser.h"
#include "shell/urlpattern/init_processing.h"

namespace zarn::urlpattern {

using detail::Component;
using detail::ComponentKind;

namespace {

// create() fills this in component by component, and UrlPattern::Impl then takes it over as its
// base class.
struct PatternComponents {
    Component protocol, username, password, hostname, port, pathname, search, hash;
    // Whether only the scheme, credentials, host and port can fail a match
    // of an address with a special scheme.
    bool origin_only = false;
};

// Pattern and address text arrives as UTF-8; ill-formed bytes become U+FFFD
// by the URL parser's own repair, so that test() and matches(), which hands
// the raw text to that parser, read the same address.
std::optional<std::string> scalar_values(const std::optional<std::string>& text) {
    // An absent field has to stay distinct from an empty one, because create() later turns only
    // absent fields into "*".
    if (!text) {
        return std::nullopt;
    }
    return url::replace_invalid_utf8(*text);
}

Init scalar_values(const Init& init) {
    return Init{scalar_values(init.protocol), scalar_values(init.username), scalar_values(init.password),
                scalar_values(init.hostname), scalar_values(init.port),     scalar_values(init.pathname),
                scalar_values(init.search),   scalar_values(init.hash),     scalar_values(init.base_url)};
}

// Looks for a "[" at the start, or right behind an opening brace or a backslash, so "[::1]",
// "{[::1]}" and "\[::1]" all count. The length test keeps input[1] in range.
bool hostname_pattern_is_ipv6(std::string_view input) {
    if (input.size() < 2) {
        return false;
    }
    return input[0] == '[' || ((input[0] == '{' || input[0] == '\\') && input[1] == '[');
}

// The eight canonical component strings of an address.
struct ComponentTexts {
    std::string protocol, username, password, hostname, port, pathname, search, hash;
};

// An absent host, port, query or fragment becomes empty text, so a pattern cannot tell a missing
// query from an empty one. A port of 8080 becomes "8080".
ComponentTexts texts_of(const url::Url& address) {
    return ComponentTexts{address.scheme,
                          address.username,
                          address.password,
                          address.host.value_or(std::string()),
                          address.port ? std::to_string(*address.port) : std::string(),
                          address.pathname(),
                          address.query.value_or(std::string()),
                          address.fragment.value_or(std::string())};
}

// Each field is dereferenced without a test, so all eight must hold a value. The only caller
// passes what process_init returned for InitType::Url.
ComponentTexts texts_of(Init&& init) {
    return ComponentTexts{std::move(*init.protocol), std::move(*init.username), std::move(*init.password),
                          std::move(*init.hostname), std::move(*init.port),     std::move(*init.pathname),
                          std::move(*init.search),   std::move(*init.hash)};
}

// The component texts an input stands for, or no value when it is an
// address (or base) that does not parse: that input simply does not match.
Result<std::optional<ComponentTexts>> resolve_input(const Input& input,
                                                    std::vector<std::variant<std::string, Init>>* inputs) {
    if (const auto* init = std::get_if<Init>(&input.value)) {
        // A dictionary has a base URL field of its own, so a second base is an error of the caller
        // and not a failed match.
        if (input.base_url) {
            return make_error("a base URL cannot accompany a dictionary input");
        }
        Init clean = scalar_values(*init);
        // The input is recorded before it is processed, so exec() reports what the caller gave
        // after UTF-8 repair, not the canonical form.
        if (inputs != nullptr) {
            inputs->emplace_back(clean);
        }
        auto processed = detail::process_init(clean, detail::InitType::Url);
        if (!processed) {
            return std::optional<ComponentTexts>();
        }
        return std::optional<ComponentTexts>(texts_of(std::move(processed.value())));
    }
    const std::string text = url::replace_invalid_utf8(std::get<std::string>(input.value));
    if (inputs != nullptr) {
        inputs->emplace_back(text);
    }
    std::optional<url::Url> base;
    if (input.base_url) {
        const std::string base_text = url::replace_invalid_utf8(*input.base_url);
        // The base is parsed first, and if that fails the input does not match, even when its text
        // would parse without a base.
        auto parsed_base = url::parse(base_text);
        if (!parsed_base) {
            return std::optional<ComponentTexts>();
        }
        base = std::move(parsed_base.value());
        if (inputs != nullptr) {
            inputs->emplace_back(base_text);
        }
    }
    // A relative text without a base does not parse and so ends as no match. The pointer is needed
    // only during the call, while `base` is still alive.
    auto address = url::parse(text, base ? &*base : nullptr);
    if (!address) {
        return std::optional<ComponentTexts>();
    }
    return std::optional<ComponentTexts>(texts_of(*address));
}

Result<PatternComponents> create(const Init& init, Options options) {
    auto processed = detail::process_init(init, detail::InitType::Pattern);
    if (!processed) {
        return std::move(processed).error();
    }
    Init& values = processed.value();
    // A field that neither the pattern nor its processing has set puts no condition on the
    // address.
    for (auto* field : {&values.protocol, &values.username, &values.password, &values.hostname, &values.port,
                        &values.pathname, &values.search, &values.hash}) {
        if (!*field) {
            *field = "*";
        }
    }
    // The URL parser drops the default port of a scheme, so an address never shows it. A pattern
    // with "https" and "443" could not match any parsed address unless its port became empty here.
    if (url::is_special_scheme(*values.protocol)) {
        const auto default_port = url::default_port(*values.protocol);
        if (default_port && *values.port == std::to_string(*default_port)) {
            values.port = std::string();
        }
    }

    PatternComponents impl;
    const detail::PatternOptions plain = detail::default_options();
    Error error;
    // Leaves the reason in `error` and returns false on failure, so the calls below can be chained
    // and stop at the first component that does not compile.
    const auto compile = [&error](Component& into, const std::string& text, ComponentKind kind,
                                  const detail::PatternOptions& pattern_options) {
        auto compiled = detail::compile_component(text, kind, pattern_options);
        if (!compiled) {
            error = std::move(compiled).error();
            return false;
        }
        into = std::move(compiled.value());
        return true;
    };
    // An IPv6 hostname gets its own kind, so that its text is not handled as a domain name.
    const ComponentKind hostname_kind =
        hostname_pattern_is_ipv6(*values.hostname) ? ComponentKind::Ipv6Hostname : ComponentKind::Hostname;
    if (!compile(impl.protocol, *values.protocol, ComponentKind::Protocol, plain) ||
        !compile(impl.username, *values.username, ComponentKind::Username, plain) ||
        !compile(impl.password, *values.password, ComponentKind::Password, plain) ||
        !compile(impl.hostname, *values.hostname, hostname_kind, detail::hostname_options()) ||
        !compile(impl.port, *values.port, ComponentKind::Port, plain)) {
        return error;
    }
    // This needs the compiled protocol, so the path has to wait until now. If the protocol can
    // match a special scheme, "/" separates the path's segments and acts as a group prefix;
    // otherwise the path is opaque and has neither.
    auto special = impl.protocol.matches_special_scheme();
    if (!special) {
        return std::move(special).error();
    }
    // ignore_case reaches only the path, search and hash. The components compiled above use option
    // sets in which it is false, whatever the caller asked for.
    detail::PatternOptions case_options = plain;
    case_options.ignore_case = options.ignore_case;
    detail::PatternOptions path_options = *special ? detail::pathname_options() : plain;
    path_options.ignore_case = options.ignore_case;
    const ComponentKind path_kind = *special ? ComponentKind::Pathname : ComponentKind::OpaquePathname;
    if (!compile(impl.pathname, *values.pathname, path_kind, path_options) ||
        !compile(impl.search, *values.search, ComponentKind::Search, case_options) ||
        !compile(impl.hash, *values.hash, ComponentKind::Hash, case_options)) {
        return error;
    }
    // With a path that takes any special path and "*" for search and hash, these three cannot
    // reject an address with a special scheme, so matches() may leave them out.
    impl.origin_only =
        impl.pathname.matches_any_special_path() && impl.search.is_full_wildcard() && impl.hash.is_full_wildcard();
    return impl;
}

// Tests one component; a matcher error (a limit hit) counts as no match.
bool component_matches(const Component& component, std::string_view text) {
    // test() and exec() pass such an error on to their caller, but matches() returns a bare bool
    // and has no way to report it.
    auto matched = component.test(text);
    return matched && *matched;
}

}  // namespace

// Adds nothing to its base but a name that belongs to UrlPattern, so the functions above can work
// without it.
struct UrlPattern::Impl : PatternComponents {
    explicit Impl(PatternComponents components) : PatternComponents(std::move(components)) {}
};

UrlPattern::UrlPattern(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The moves and the destructor are defaulted here, where Impl is a complete type that unique_ptr
// can delete. A moved-from pattern holds a null impl_ and may only be assigned to or destroyed,
// since the other methods dereference it untested.
UrlPattern::UrlPattern(UrlPattern&&) noexcept = default;
UrlPattern& UrlPattern::operator=(UrlPattern&&) noexcept = default;
UrlPattern::~UrlPattern() = default;

Result<UrlPattern> UrlPattern::compile(std::string_view pattern, std::optional<std::string_view> base_url,
                                       Options options) {
    auto init = parse_constructor_string(pattern);
    if (!init) {
        return std::move(init).error();
    }
    // Checked before the base is stored, so a pattern without a scheme gets this message and never
    // reaches the component compilers.
    if (!base_url && !init->protocol) {
        return make_error("a relative pattern needs a base URL");
    }
    // The base is only stored at this point and takes effect when create() hands the dictionary to
    // process_init.
    if (base_url) {
        init->base_url = url::replace_invalid_utf8(*base_url);
    }
    return compile(*init, options);
}

Result<UrlPattern> UrlPattern::compile(const Init& init, Options options) {
    auto impl = create(scalar_values(init), options);
    if (!impl) {
        return std::move(impl).error();
    }
    return UrlPattern(std::make_unique<Impl>(std::move(impl.value())));
}

Result<Init> UrlPattern::parse_constructor_string(std::string_view pattern) {
    // Only splits the text into fields and compiles nothing, so a caller can still edit the fields
    // before compile(), as compile_permission_pattern() does.
    return detail::parse_constructor_string(url::replace_invalid_utf8(pattern));
}

Result<bool> UrlPattern::test(const Input& input) const {
    auto texts = resolve_input(input, nullptr);
    if (!texts) {
        return std::move(texts).error();
    }
    // An input that does not parse is a plain false here, while misuse such as a dictionary with a
    // separate base URL has already returned as an error.
    if (!*texts) {
        return false;
    }
    const ComponentTexts& t = **texts;
    // The table holds pointers into impl_ and `texts`, so both must stay in place until the loop
    // is done.
    const std::pair<const Component*, const std::string*> checks[] = {
        {&impl_->protocol, &t.protocol}, {&impl_->username, &t.username}, {&impl_->password, &t.password},
        {&impl_->hostname, &t.hostname}, {&impl_->port, &t.port},         {&impl_->pathname, &t.pathname},
        {&impl_->search, &t.search},     {&impl_->hash, &t.hash},
    };
    for (const auto& [component, text] : checks) {
        auto matched = component->test(*text);
        // Returning `matched` itself serves both cases: an error is passed on as it is, and a held
        // false is the answer.
        if (!matched || !*matched) {
            return matched;
        }
    }
    return true;
}

Result<std::optional<MatchResult>> UrlPattern::exec(const Input& input) const {
    MatchResult result;
    // resolve_input() adds the text or dictionary, and a parsed base behind it, so a text input
    // with a base yields two entries.
    auto texts = resolve_input(input, &result.inputs);
    if (!texts) {
        return std::move(texts).error();
    }
    if (!*texts) {
        return std::optional<MatchResult>();
    }
    const ComponentTexts& t = **texts;
    const std::tuple<const Component*, const std::string*, ComponentResult*> steps[] = {
        {&impl_->protocol, &t.protocol, &result.protocol},
        {&impl_->username, &t.username, &result.username},
        {&impl_->password, &t.password, &result.password},
        {&impl_->hostname, &t.hostname, &result.hostname},
        {&impl_->port, &t.port, &result.port},
        {&impl_->pathname, &t.pathname, &result.pathname},
        {&impl_->search, &t.search, &result.search},
        {&impl_->hash, &t.hash, &result.hash},
    };
    for (const auto& [component, text, into] : steps) {
        auto matched = component->exec(*text);
        if (!matched) {
            return std::move(matched).error();
        }
        // Groups of earlier components are already stored in `result`, but it is dropped here, so
        // a caller never sees a partial match.
        if (!*matched) {
            return std::optional<MatchResult>();
        }
        *into = std::move(**matched);
    }
    return std::optional<MatchResult>(std::move(result));
}

bool UrlPattern::matches(std::string_view url) const {
    const Impl& p = *impl_;
    // origin_only speaks for special schemes alone, so this route relies on
    // read_canonical_origin() returning a value only for an address of that kind. For other
    // addresses the parser below decides.
    if (p.origin_only) {
        // Origin patterns (the permission table's) against an address
        // already in canonical form need no parser at all.
        if (const auto origin = detail::read_canonical_origin(url)) {
            // The credentials are tested against empty text, so a pattern that demands a user name
            // fails here, as it would after parsing an address without one.
            return component_matches(p.protocol, origin->scheme) && component_matches(p.username, "") &&
                   component_matches(p.password, "") && component_matches(p.hostname, origin->host) &&
                   component_matches(p.port, origin->port);
        }
    }
    // The URL parser itself replaces ill-formed UTF-8, with the same repair
    // test() applies first, so its output is safe to match.
    const auto address = url::parse(url);
    // An address that does not parse matches nothing, not even a pattern made of "*" alone.
    return address && matches(*address);
}

bool UrlPattern::matches(const url::Url& url) const {
    // The hot path of permission checks: skip every "*" component without
    // building its text, and let fixed components compare strings instead of
    // running an expression. Parsed components are ASCII without line
    // breaks, so "*" matches each of them whatever it holds.
    const Impl& p = *impl_;
    // Gives empty text for an absent value, as texts_of() does, but without a copy. The view
    // points into `url`, which outlives the call.
    const auto text_or_empty = [](const std::optional<std::string>& text) {
        return text ? std::string_view(*text) : std::string_view();
    };
    if (!p.protocol.is_full_wildcard() && !component_matches(p.protocol, url.scheme)) {
        return false;
    }
    if (!p.username.is_full_wildcard() && !component_matches(p.username, url.username)) {
        return false;
    }
    if (!p.password.is_full_wildcard() && !component_matches(p.password, url.password)) {
        return false;
    }
    if (!p.hostname.is_full_wildcard() && !component_matches(p.hostname, text_or_empty(url.host))) {
        return false;
    }
    if (!p.port.is_full_wildcard()) {
        // A port has at most five digits, so eight characters are enough. to_chars writes no
        // terminator, which is why the length is kept: 8080 gives 4, and a missing port leaves 0
        // and is tested as empty text.
        std::array<char, 8> digits{};
        std::size_t length = 0;
        if (url.port) {
            length = static_cast<std::size_t>(
                std::to_chars(digits.data(), digits.data() + digits.size(), *url.port).ptr - digits.data());
        }
        if (!component_matches(p.port, std::string_view(digits.data(), length))) {
            return false;
        }
    }
    // A path of segments serializes as "/" before each segment, so "/*"
    // matches it as soon as there is one segment.
    const bool path_starts_with_slash = !url.has_opaque_path && !url.path.empty();
    // The middle test is valid only for a path that starts with "/", so an opaque path or one
    // without segments still goes to the component itself. The order matters for cost, because
    // url.pathname() is called only when neither shortcut applies.
    if (!p.pathname.is_full_wildcard() && !(p.pathname.matches_any_special_path() && path_starts_with_slash) &&
        !component_matches(p.pathname, url.pathname())) {
        return false;
    }
    if (!p.search.is_full_wildcard() && !component_matches(p.search, text_or_empty(url.query))) {
        return false;
    }
    // The last component left to check, so its answer is the answer for the whole address.
    return p.hash.is_full_wildcard() || component_matches(p.hash, text_or_empty(url.fragment));
}

// These return the component's pattern string and not the text passed in, so a field still absent
// after processing reads as "*". The references belong to the pattern's Impl and must not be used
// after it is destroyed.
const std::string& UrlPattern::protocol() const { return impl_->protocol.pattern_string(); }
const std::string& UrlPattern::username() const { return impl_->username.pattern_string(); }
const std::string& UrlPattern::password() const { return impl_->password.pattern_string(); }
const std::string& UrlPattern::hostname() const { return impl_->hostname.pattern_string(); }
const std::string& UrlPattern::port() const { return impl_->port.pattern_string(); }
const std::string& UrlPattern::pathname() const { return impl_->pathname.pattern_string(); }
const std::string& UrlPattern::search() const { return impl_->search.pattern_string(); }
const std::string& UrlPattern::hash() const { return impl_->hash.pattern_string(); }

// The eight components are listed by hand here, as in create(), test(), exec() and matches(), so
// these places have to change together.
bool UrlPattern::has_regexp_groups() const {
    const Impl& p = *impl_;
    return p.protocol.has_regexp_groups() || p.username.has_regexp_groups() || p.password.has_regexp_groups() ||
           p.hostname.has_regexp_groups() || p.port.has_regexp_groups() || p.pathname.has_regexp_groups() ||
           p.search.has_regexp_groups() || p.hash.has_regexp_groups();
}

}  // namespace zarn::urlpattern
