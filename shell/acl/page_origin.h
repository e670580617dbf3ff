#pragma once
// Where the page that sent a bridge message comes from. The permission
// table grants commands separately to the shell's local pages and to remote
// pages matched by address.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/core/result.h"
#include "shell/url/url.h"

namespace zarn::acl {

struct LocalPage {};

struct RemotePage {
    // Empty when the address could not be parsed; no remote grant matches
    // such a page.
    std::optional<url::Url> url;
    // The parsed address serialized, or the text as received when it did
    // not parse.
    std::string href;
};

using PageOrigin = std::variant<LocalPage, RemotePage>;

// The addresses under which the shell serves its own pages.
class LocalPageBase {
public:
    // `local_pages`: the shell's base address for local pages
    // ("zarn://localhost/"); `application`: the base address of the
    // application's own pages (the same when they come from a folder);
    // `served_schemes`: schemes the shell answers itself ("zarn").
    static Result<LocalPageBase> create(std::string_view local_pages, std::string_view application,
                                        std::vector<std::string> served_schemes);

    bool is_local(const url::Url& page) const;

private:
    LocalPageBase(url::Url local_pages, url::Url application, std::string application_prefix,
                  std::vector<std::string> served_schemes);

    url::Url local_pages_;
    url::Url application_;
    // The application's base address without query and fragment, ending in
    // "/": a page lies under it when its own address starts with it.
    std::string application_prefix_;
    std::vector<std::string> served_schemes_;
};

// Local when the address has the scheme and host of the local-page base,
// lies under the application's base address, or uses a scheme the shell
// serves; every other address is remote, an unparsable one included.
PageOrigin page_origin_for(std::string_view page_address, const LocalPageBase& base);

}  // namespace zarn::acl
