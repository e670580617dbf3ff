#include "shell/urlpattern/component.h"

#include "shell/urlpattern/canonicalize.h"
#include "shell/urlpattern/ecma_regexp.h"
#include "shell/urlpattern/pattern_strings.h"

namespace zarn::urlpattern::detail {
namespace {

EncodingCallback encoding_callback(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Protocol: return canonicalize_protocol;
    case ComponentKind::Username: return canonicalize_username;
    case ComponentKind::Password: return canonicalize_password;
    case ComponentKind::Hostname: return canonicalize_hostname;
    case ComponentKind::Ipv6Hostname: return canonicalize_ipv6_hostname;
    case ComponentKind::Port: return [](std::string_view value) { return canonicalize_port(value); };
    case ComponentKind::Pathname: return canonicalize_pathname;
    case ComponentKind::OpaquePathname: return canonicalize_opaque_pathname;
    case ComponentKind::Search: return canonicalize_search;
    case ComponentKind::Hash: return canonicalize_hash;
    }
    return canonicalize_hash;
}

// "." in the generated expressions stops at line terminators, so a lone
// "*" matches exactly the texts without one.
bool contains_line_terminator(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            return true;
        }
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
            (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            return true;
        }
    }
    return false;
}

constexpr std::string_view kSpecialSchemes[] = {"ftp", "file", "http", "https", "ws", "wss"};

}  // namespace

Result<Component> compile_component(std::string_view input, ComponentKind kind, const PatternOptions& options) {
    auto parts = parse_pattern_string(input, options, encoding_callback(kind));
    if (!parts) {
        return std::move(parts).error();
    }
    Component component;
    component.pattern_string_ = generate_pattern_string(*parts, options);
    GeneratedRegexp generated = generate_regexp_and_names(*parts, options);
    component.group_names_ = std::move(generated.names);
    for (const Part& part : *parts) {
        if (part.type == PartType::Regexp) {
            component.has_regexp_groups_ = true;
        }
    }

    const bool single_plain_part = parts->size() == 1 && parts->front().modifier == PartModifier::None &&
                                   parts->front().prefix.empty() && parts->front().suffix.empty();
    if (single_plain_part && parts->front().type == PartType::FullWildcard) {
        component.matcher_ = Component::Matcher::FullWildcard;
        return component;
    }
    // Fixed text needs PCRE2 only for case-insensitive comparison.
    if (!options.ignore_case &&
        (parts->empty() || (single_plain_part && parts->front().type == PartType::FixedText))) {
        component.matcher_ = Component::Matcher::Fixed;
        component.fixed_text_ = parts->empty() ? std::string() : parts->front().value;
        return component;
    }
    auto translated = translate_ecma_regexp(generated.source);
    if (!translated) {
        return std::move(translated).error();
    }
    auto regexp = Pcre2Regexp::compile(translated.value(), options.ignore_case);
    if (!regexp) {
        return std::move(regexp).error();
    }
    component.regexp_.emplace(std::move(regexp.value()));
    return component;
}

Result<bool> Component::test(std::string_view input) const {
    switch (matcher_) {
    case Matcher::FullWildcard:
        return !contains_line_terminator(input);
    case Matcher::Fixed:
        return input == fixed_text_;
    case Matcher::Regexp:
        break;
    }
    return regexp_->test(input);
}

Result<std::optional<ComponentResult>> Component::exec(std::string_view input) const {
    ComponentResult result;
    result.input = std::string(input);
    switch (matcher_) {
    case Matcher::FullWildcard:
        if (contains_line_terminator(input)) {
            return std::optional<ComponentResult>();
        }
        result.groups.emplace_back(group_names_.front(), std::string(input));
        return std::optional<ComponentResult>(std::move(result));
    case Matcher::Fixed:
        if (input != fixed_text_) {
            return std::optional<ComponentResult>();
        }
        return std::optional<ComponentResult>(std::move(result));
    case Matcher::Regexp:
        break;
    }
    auto groups = regexp_->exec(input);
    if (!groups) {
        return std::move(groups).error();
    }
    if (!*groups) {
        return std::optional<ComponentResult>();
    }
    // Group values are read by position; a user expression's own named
    // groups count too, as they do in the script engine.
    for (std::size_t index = 0; index < group_names_.size(); ++index) {
        std::optional<std::string> value;
        if (index < (*groups)->size()) {
            value = (**groups)[index];
        }
        result.groups.emplace_back(group_names_[index], std::move(value));
    }
    return std::optional<ComponentResult>(std::move(result));
}

Result<bool> Component::matches_special_scheme() const {
    for (const std::string_view scheme : kSpecialSchemes) {
        auto matched = test(scheme);
        if (!matched) {
            return matched;
        }
        if (*matched) {
            return true;
        }
    }
    return false;
}

}  // namespace zarn::urlpattern::detail
