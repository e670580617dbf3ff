#pragma once
// Reading the scheme, host and port of an address that is already in the
// form the URL parser would give it ("https://app.zarn.to/feed?x#y"), without
// running the parser. Used by UrlPattern::matches() when only those
// components matter; anything unusual is left to the full parser.

#include <optional>
#include <string_view>

namespace zarn::urlpattern::detail {

struct CanonicalOrigin {
    std::string_view scheme;
    std::string_view host;
    std::string_view port;  // "" for no port or the scheme's default port
};

// A value only when parsing `address` is certain to succeed and to yield
// exactly these three texts, no credentials, and some path.
std::optional<CanonicalOrigin> read_canonical_origin(std::string_view address);

}  // namespace zarn::urlpattern::detail
