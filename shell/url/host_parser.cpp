// Hosts: bracketed IPv6 addresses, opaque hosts of non-special URLs, and
// domains, which may turn out to be IPv4 addresses. An ASCII domain is only
// lower-cased, so typical addresses never reach ICU.

#include "shell/url/host_parser.h"

#include <optional>

#include "shell/url/code_points.h"
#include "shell/url/encode_sets.h"
#include "shell/url/idna.h"
#include "shell/url/ip_address.h"
#include "shell/url/url.h"
#include "shell/url/utf8.h"

namespace zarn::url {
namespace {

Error host_error() { return make_error("Invalid host"); }

Result<std::string> parse_opaque_host(std::string_view input) {
    std::string output;
    output.reserve(input.size());
    for (char c : input) {
        auto byte = static_cast<unsigned char>(c);
        if (is_forbidden_host_code_point(byte)) return host_error();
        append_encoded_byte(output, byte, EncodeSet::C0Control);
    }
    return output;
}

Result<std::string> parse_bracketed_ipv6(std::string_view input) {
    if (input.size() < 2 || input.back() != ']') return host_error();
    std::optional<Ipv6Address> address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return host_error();
    std::string output = "[";
    output += serialize_ipv6(*address);
    output.push_back(']');
    return output;
}

Result<std::string> parse_domain(std::string_view input) {
    std::string domain;
    if (input.find('%') == std::string_view::npos && is_ascii(input)) {
        // The common case: one pass that lower-cases and checks.
        domain.resize(input.size());
        for (std::size_t i = 0; i < input.size(); ++i) {
            if (is_forbidden_domain_code_point(static_cast<unsigned char>(input[i]))) {
                return host_error();
            }
            domain[i] = ascii_lower(input[i]);
        }
    } else {
        domain = percent_decode(input);
        if (is_ascii(domain)) {
            // ASCII domains are lower-cased whatever ToASCII would say of
            // them (invalid "xn--" labels included), as browsers accept them.
            for (char& c : domain) c = ascii_lower(c);
        } else {
            // Decoded bytes that are not UTF-8 would decode to U+FFFD, which
            // ToASCII rejects.
            if (!is_valid_utf8(domain)) return host_error();
            std::optional<std::string> ascii = unicode_to_ascii(domain);
            if (!ascii) return host_error();
            domain = std::move(*ascii);
        }
        for (char c : domain) {
            if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) return host_error();
        }
    }

    if (domain.empty()) return host_error();
    if (ends_in_number(domain)) {
        std::optional<std::uint32_t> ipv4 = parse_ipv4(domain);
        if (!ipv4) return host_error();
        return serialize_ipv4(*ipv4);
    }
    return domain;
}

}  // namespace

Result<std::string> parse_host_utf8(std::string_view input, bool is_opaque) {
    if (!input.empty() && input.front() == '[') return parse_bracketed_ipv6(input);
    if (is_opaque) return parse_opaque_host(input);
    return parse_domain(input);
}

Result<std::string> parse_host(std::string_view input, bool is_opaque) {
    if (is_valid_utf8(input)) return parse_host_utf8(input, is_opaque);
    return parse_host_utf8(replace_invalid_utf8(input), is_opaque);
}

}  // namespace zarn::url
