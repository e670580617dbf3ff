// The URL serializer, the origin of a URL, the getters a page reads, and the
// table of special schemes with their default ports.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "shell/url/url.h"

namespace zarn::url {
namespace {

struct SpecialScheme {
    std::string_view name;
    std::optional<std::uint16_t> default_port;
};

constexpr std::array<SpecialScheme, 6> kSpecialSchemes = {{
    {"ftp", 21},
    {"file", std::nullopt},
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

const SpecialScheme* find_special_scheme(std::string_view scheme) {
    if (scheme.size() < 2 || scheme.size() > 5) return nullptr;
    for (const SpecialScheme& special : kSpecialSchemes) {
        if (special.name == scheme) return &special;
    }
    return nullptr;
}

void append_path(const Url& url, std::string& output) {
    if (url.has_opaque_path) {
        output += url.opaque_path;
        return;
    }
    for (const std::string& segment : url.path) {
        output.push_back('/');
        output += segment;
    }
}

// scheme "://" host [":" port] of a URL whose origin is a tuple.
std::string tuple_origin(const Url& url) {
    std::string output = url.scheme;
    output += "://";
    output += url.host.value_or("");
    if (url.port) {
        output.push_back(':');
        output += std::to_string(*url.port);
    }
    return output;
}

}  // namespace

bool is_special_scheme(std::string_view scheme) { return find_special_scheme(scheme) != nullptr; }

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    const SpecialScheme* special = find_special_scheme(scheme);
    return special ? special->default_port : std::nullopt;
}

bool Url::is_special() const { return is_special_scheme(scheme); }

bool Url::includes_credentials() const { return !username.empty() || !password.empty(); }

std::string Url::href(bool exclude_fragment) const {
    std::string output;
    output.reserve(scheme.size() + 3 + (host ? host->size() : 0) + 8 + opaque_path.size() +
                   (query ? query->size() + 1 : 0) + (fragment ? fragment->size() + 1 : 0) + path.size() * 8);
    output += scheme;
    output.push_back(':');
    if (host) {
        output += "//";
        if (includes_credentials()) {
            output += username;
            if (!password.empty()) {
                output.push_back(':');
                output += password;
            }
            output.push_back('@');
        }
        output += *host;
        if (port) {
            output.push_back(':');
            output += std::to_string(*port);
        }
    } else if (!has_opaque_path && path.size() > 1 && path[0].empty()) {
        // Without "/." a path starting with an empty segment would read back
        // as a host ("web+demo:/.//not-a-host/").
        output += "/.";
    }
    append_path(*this, output);
    if (query) {
        output.push_back('?');
        output += *query;
    }
    if (!exclude_fragment && fragment) {
        output.push_back('#');
        output += *fragment;
    }
    return output;
}

std::string Url::origin() const {
    if (scheme == "blob") {
        // A blob URL carries the origin of the URL in its path, for the
        // schemes that have one.
        Result<Url> inner = parse(pathname());
        if (inner && (inner->scheme == "http" || inner->scheme == "https" || inner->scheme == "file")) {
            return inner->origin();
        }
        return "null";
    }
    if (scheme == "ftp" || scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss") {
        return tuple_origin(*this);
    }
    // file URLs and every other scheme have an opaque origin.
    return "null";
}

std::string Url::protocol() const { return scheme + ":"; }

std::string Url::host_and_port() const {
    if (!host) return "";
    if (!port) return *host;
    return *host + ":" + std::to_string(*port);
}

std::string Url::hostname() const { return host.value_or(""); }

std::string Url::port_string() const { return port ? std::to_string(*port) : ""; }

std::string Url::pathname() const {
    std::string output;
    append_path(*this, output);
    return output;
}

std::string Url::search() const {
    if (!query || query->empty()) return "";
    return "?" + *query;
}

std::string Url::hash() const {
    if (!fragment || fragment->empty()) return "";
    return "#" + *fragment;
}

}  // namespace zarn::url
