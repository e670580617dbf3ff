#include "shell/urlpattern/canonical_origin.h"

#include <cstddef>

#include "shell/url/url.h"

namespace zarn::urlpattern::detail {
namespace {

bool is_lower_alpha(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only schemes whose parse goes through the ordinary authority states; the
// file scheme has rules of its own.
bool is_plain_special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp";
}

// A host the parser keeps unchanged: lower-case ASCII letters, digits, "-"
// and "." in non-empty labels, the last of which starts with a letter, so
// that it can be neither an IPv4 address nor have to be lower-cased.
bool is_canonical_domain(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    std::size_t label_start = 0;
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            if (i == label_start) {
                return false;
            }
            label_start = i + 1;
            continue;
        }
        const char c = host[i];
        if (!is_lower_alpha(c) && !is_digit(c) && c != '-') {
            return false;
        }
    }
    const std::size_t last_label = host.rfind('.') == std::string_view::npos ? 0 : host.rfind('.') + 1;
    // "xn--" labels may go through IDNA; leave them to the parser.
    return is_lower_alpha(host[last_label]) && host.find("xn--") == std::string_view::npos;
}

}  // namespace

std::optional<CanonicalOrigin> read_canonical_origin(std::string_view address) {
    // Printable ASCII only: no spaces or controls to strip, nothing to
    // percent-encode or map.
    for (const char c : address) {
        if (c <= 0x20 || c >= 0x7F) {
            return std::nullopt;
        }
    }
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    CanonicalOrigin origin;
    origin.scheme = address.substr(0, colon);
    if (!is_plain_special_scheme(origin.scheme) || address.substr(colon + 1, 2) != "//") {
        return std::nullopt;
    }
    const std::size_t authority_start = colon + 3;
    const std::size_t authority_end = address.find_first_of("/\\?#", authority_start);
    const std::string_view authority =
        address.substr(authority_start, authority_end == std::string_view::npos ? std::string_view::npos
                                                                                : authority_end - authority_start);
    const std::size_t port_colon = authority.find(':');
    origin.host = authority.substr(0, port_colon);
    if (!is_canonical_domain(origin.host)) {
        return std::nullopt;
    }
    if (port_colon != std::string_view::npos) {
        const std::string_view digits = authority.substr(port_colon + 1);
        // Leading zeros, empty or out-of-range ports change on parsing.
        if (digits.empty() || digits.size() > 5 || digits[0] == '0') {
            return std::nullopt;
        }
        unsigned value = 0;
        for (const char c : digits) {
            if (!is_digit(c)) {
                return std::nullopt;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 65535) {
            return std::nullopt;
        }
        const auto default_port = url::default_port(origin.scheme);
        origin.port = default_port && *default_port == value ? std::string_view() : digits;
    }
    return origin;
}

}  // namespace zarn::urlpattern::detail
