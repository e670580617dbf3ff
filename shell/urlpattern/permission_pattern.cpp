/*
 * Turns a permission entry into a compiled pattern by splitting its text into fields, requiring a
 * scheme and widening the unsaid fields before compiling.
 */
#include "shell/urlpattern/permission_pattern.h"

namespace zarn::urlpattern {
namespace {

bool missing_or_empty(const std::optional<std::string>& value) { return !value || value->empty(); }

}  // namespace

Result<UrlPattern> compile_permission_pattern(std::string_view text) {
    auto init = UrlPattern::parse_constructor_string(text);
    if (!init) {
        return std::move(init).error();
    }
    // Without a base URL a pattern must name its scheme.
    if (!init->protocol) {
        std::string message = "permission pattern \"";
        message.append(text).append("\" names no scheme");
        return make_error(std::move(message));
    }
    if (missing_or_empty(init->search)) {
        init->search = "*";
    }
    if (missing_or_empty(init->hash)) {
        init->hash = "*";
    }
    // The bare root widens as well, because it is what an entry naming just an origin amounts to,
    // while a path such as "/docs" is kept as written.
    if (missing_or_empty(init->pathname) || *init->pathname == "/") {
        init->pathname = "*";
    }
    return UrlPattern::compile(*init);
}

}  // namespace zarn::urlpattern
