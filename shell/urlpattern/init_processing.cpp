/*
 * Builds a complete set of URL components from a partial one. The result starts empty, or as empty
 * strings for addresses, then takes what it may from the base URL, and finally the dictionary's
 * own values replace what was inherited. The protocol is settled before the port and pathname,
 * because their processing depends on it. The first value that fails ends the work with its error.
 */
#include "shell/urlpattern/init_processing.h"

#include "shell/url/url.h"
#include "shell/urlpattern/canonicalize.h"
#include "shell/urlpattern/pattern_strings.h"

namespace zarn::urlpattern::detail {
namespace {

// Base URL text is literal, but in a pattern characters such as "*" or ":" would be read as
// syntax, so it is escaped there.
std::string process_base_url_string(std::string_view input, InitType type) {
    if (type != InitType::Pattern) {
        return std::string(input);
    }
    return escape_pattern_string(input);
}

// In a pattern the leading slash may also be written escaped, "\/", or open a grouping, "{/". An
// empty pathname counts as relative.
bool is_absolute_pathname(std::string_view input, InitType type) {
    if (input.empty()) {
        return false;
    }
    if (input[0] == '/') {
        return true;
    }
    if (type == InitType::Url || input.size() < 2) {
        return false;
    }
    return (input[0] == '\\' || input[0] == '{') && input[1] == '/';
}

// Applies `canonicalize` to `value` for address dictionaries; patterns keep
// their text.
Result<std::string> process_value(const std::string& value, InitType type,
                                  Result<std::string> (*canonicalize)(std::string_view)) {
    if (type == InitType::Pattern) {
        return value;
    }
    return canonicalize(value);
}

// Carries a processing result into `field`, or reports its error.
bool assign(std::optional<std::string>& field, Result<std::string> value, Error& error) {
    if (!value) {
        error = std::move(value).error();
        return false;
    }
    field = std::move(value.value());
    return true;
}

void inherit_from_base(const Init& init, InitType type, const url::Url& base, Init& result) {
    // Each flag includes the one before it, so naming a component blocks inheritance of it and of
    // everything after it. With only a pathname given, protocol, hostname and port come from the
    // base, while search and hash do not.
    const bool names_protocol = init.protocol.has_value();
    const bool names_hostname = names_protocol || init.hostname.has_value();
    const bool names_port = names_hostname || init.port.has_value();
    const bool names_pathname = names_port || init.pathname.has_value();
    const bool names_search = names_pathname || init.search.has_value();
    const bool names_hash = names_search || init.hash.has_value();
    if (!names_protocol) {
        result.protocol = process_base_url_string(base.scheme, type);
    }
    // User information is inherited only by addresses, never by patterns.
    if (type != InitType::Pattern && !names_port && !init.username) {
        result.username = process_base_url_string(base.username, type);
    }
    // A password goes with its user name: naming either one in the dictionary stops the base's
    // password from being taken.
    if (type != InitType::Pattern && !names_port && !init.username && !init.password) {
        result.password = process_base_url_string(base.password, type);
    }
    if (!names_hostname) {
        result.hostname = process_base_url_string(base.host.value_or(std::string()), type);
    }
    if (!names_port) {
        // A base without an explicit port yields an empty string, not an unset port. Digits need
        // no escaping.
        result.port = base.port ? std::to_string(*base.port) : std::string();
    }
    if (!names_pathname) {
        result.pathname = process_base_url_string(base.pathname(), type);
    }
    if (!names_search) {
        result.search = process_base_url_string(base.query.value_or(std::string()), type);
    }
    if (!names_hash) {
        result.hash = process_base_url_string(base.fragment.value_or(std::string()), type);
    }
}

std::string strip_prefix(const std::string& value, char prefix) {
    return !value.empty() && value.front() == prefix ? value.substr(1) : value;
}

}  // namespace

Result<Init> process_init(const Init& init, InitType type) {
    Init result;
    // Only addresses get these defaults; in a pattern, a component neither named nor inherited
    // stays unset.
    if (type == InitType::Url) {
        result.protocol = result.username = result.password = result.hostname = result.port = result.pathname =
            result.search = result.hash = std::string();
    }
    std::optional<url::Url> base;
    if (init.base_url) {
        auto parsed = url::parse(*init.base_url);
        if (!parsed) {
            return make_error("invalid base URL \"" + *init.base_url + "\"");
        }
        base = std::move(parsed.value());
        // Has to run before the dictionary's own values are stored, since it would overwrite them
        // otherwise.
        inherit_from_base(init, type, *base, result);
    }

    Error error;
    if (init.protocol) {
        std::string stripped = *init.protocol;
        // Accepts "https:" as well as "https" by dropping one trailing colon.
        if (!stripped.empty() && stripped.back() == ':') {
            stripped.pop_back();
        }
        if (!assign(result.protocol, process_value(stripped, type, canonicalize_protocol), error)) {
            return error;
        }
    }
    if (init.username && !assign(result.username, process_value(*init.username, type, canonicalize_username), error)) {
        return error;
    }
    if (init.password && !assign(result.password, process_value(*init.password, type, canonicalize_password), error)) {
        return error;
    }
    if (init.hostname && !assign(result.hostname, process_value(*init.hostname, type, canonicalize_hostname), error)) {
        return error;
    }
    // Read after inheritance and canonicalisation, so a scheme from the base URL counts here too.
    // It is empty when a pattern has no protocol.
    const std::string protocol = result.protocol.value_or(std::string());
    if (init.port) {
        Result<std::string> port =
            type == InitType::Pattern ? Result<std::string>(*init.port) : canonicalize_port(*init.port, protocol);
        if (!assign(result.port, std::move(port), error)) {
            return error;
        }
    }
    if (init.pathname) {
        std::string pathname = *init.pathname;
        // A relative pathname resolves against the base URL's directory.
        if (base && !base->has_opaque_path && !is_absolute_pathname(pathname, type)) {
            // Everything up to the last slash of the base path is kept: base "/a/b" with pathname
            // "c" gives "/a/c". The base part is escaped for patterns before joining, so that only
            // the caller's text acts as syntax. A base with an opaque path has no directory and is
            // left out.
            const std::string base_path = process_base_url_string(base->pathname(), type);
            const std::size_t slash = base_path.rfind('/');
            if (slash != std::string::npos) {
                pathname = base_path.substr(0, slash + 1) + pathname;
            }
        }
        Result<std::string> processed = pathname;
        if (type == InitType::Url) {
            // An unknown protocol is treated like a special scheme; only a known non-special one
            // gets the opaque-path rules.
            processed = protocol.empty() || url::is_special_scheme(protocol) ? canonicalize_pathname(pathname)
                                                                             : canonicalize_opaque_pathname(pathname);
        }
        if (!assign(result.pathname, std::move(processed), error)) {
            return error;
        }
    }
    // The separator may be given or left out: "?q=1" and "q=1" lead to the same search value.
    if (init.search &&
        !assign(result.search, process_value(strip_prefix(*init.search, '?'), type, canonicalize_search), error)) {
        return error;
    }
    if (init.hash &&
        !assign(result.hash, process_value(strip_prefix(*init.hash, '#'), type, canonicalize_hash), error)) {
        return error;
    }
    return result;
}

}  // namespace zarn::urlpattern::detail
