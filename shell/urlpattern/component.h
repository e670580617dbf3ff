#pragma once
// One compiled component of a URL pattern: its normalised pattern string,
// group names and matcher. Components whose pattern is a plain "*", fixed
// text, or fixed text ending in "*" (such as "/*") are matched directly;
// everything else runs through PCRE2.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"
#include "shell/urlpattern/pattern_parser.h"
#include "shell/urlpattern/pcre2_regexp.h"
#include "shell/urlpattern/url_pattern.h"

namespace zarn::urlpattern::detail {

// Which canonicalisation the component's fixed text goes through.
enum class ComponentKind {
    Protocol,
    Username,
    Password,
    Hostname,
    Ipv6Hostname,
    Port,
    Pathname,
    OpaquePathname,
    Search,
    Hash,
};

class Component {
public:
    const std::string& pattern_string() const { return pattern_string_; }
    bool has_regexp_groups() const { return has_regexp_groups_; }
    // A lone "*": matches any canonical component text.
    bool is_full_wildcard() const { return matcher_ == Matcher::FullWildcard; }
    // "*" or "/*": matches every path of a URL with a special scheme, which
    // always starts with "/".
    bool matches_any_special_path() const {
        return is_full_wildcard() || (matcher_ == Matcher::PrefixWildcard && fixed_text_ == "/");
    }

    Result<bool> test(std::string_view input) const;
    // No value when `input` does not match.
    Result<std::optional<ComponentResult>> exec(std::string_view input) const;
    // Whether the pattern matches any special scheme's name.
    Result<bool> matches_special_scheme() const;

private:
    friend Result<Component> compile_component(std::string_view, ComponentKind, const PatternOptions&);
    enum class Matcher { FullWildcard, Fixed, PrefixWildcard, Regexp };

    std::string pattern_string_;
    std::vector<std::string> group_names_;
    bool has_regexp_groups_ = false;
    Matcher matcher_ = Matcher::Regexp;
    std::string fixed_text_;  // the whole text, or the prefix before "*"
    std::optional<Pcre2Regexp> regexp_;
};

Result<Component> compile_component(std::string_view input, ComponentKind kind, const PatternOptions& options);

}  // namespace zarn::urlpattern::detail
