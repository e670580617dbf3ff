/*
 * Compiles the pattern of one component and picks the simplest matcher that gives the right
 * answer, then runs it. The input is parsed into parts, from which the normalised string, the
 * group names and the matcher are all derived; direct text comparison is tried first and PCRE2 is
 * the fallback. test() and exec() both switch on the chosen matcher and must accept the same
 * inputs. The matcher also decides which field is filled: the fixed text for the two comparing
 * matchers, the compiled expression for PCRE2.
 */
#include "shell/urlpattern/component.h"

#include <cstddef>

#include "shell/urlpattern/canonicalize.h"
#include "shell/urlpattern/ecma_regexp.h"
#include "shell/urlpattern/pattern_strings.h"

namespace zarn::urlpattern::detail {
namespace {

// The callback canonicalises the pattern's fixed text during parsing, which is why the matchers
// can compare it byte for byte with input that is canonical too.
EncodingCallback encoding_callback(ComponentKind kind) {
    switch (kind) {
        case ComponentKind::Protocol: return canonicalize_protocol;
        case ComponentKind::Username: return canonicalize_username;
        case ComponentKind::Password: return canonicalize_password;
        case ComponentKind::Hostname: return canonicalize_hostname;
        case ComponentKind::Ipv6Hostname: return canonicalize_ipv6_hostname;
        // canonicalize_port has a second, defaulted parameter, and default arguments are not part
        // of a function's type, so a one-argument wrapper is needed. It passes no protocol.
        case ComponentKind::Port: return [](std::string_view value) { return canonicalize_port(value); };
        case ComponentKind::Pathname: return canonicalize_pathname;
        case ComponentKind::OpaquePathname: return canonicalize_opaque_pathname;
        case ComponentKind::Search: return canonicalize_search;
        case ComponentKind::Hash: return canonicalize_hash;
    }
    // Each enumerator returns above, so only a value outside the enum gets here.
    return canonicalize_hash;
}

// "." in the generated expressions stops at line terminators, so a lone
// "*" matches exactly the texts without one.
bool contains_line_terminator(std::string_view text) {
    // Works on bytes. In well-formed UTF-8, E2 occurs only as a lead byte, so the three-byte test
    // cannot match in the middle of another character.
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

bool is_plain_fixed_text(const Part& part) {
    return part.type == PartType::FixedText && part.modifier == PartModifier::None;
}

// The text of a part list that is fixed text only.
std::optional<std::string> fixed_text(const PartList& parts) {
    // An empty part list yields an empty text, not "no value", so an empty pattern can become a
    // Fixed matcher that accepts only "".
    std::string text;
    for (const Part& part : parts) {
        if (!is_plain_fixed_text(part)) {
            return std::nullopt;
        }
        text += part.value;
    }
    return text;
}

// For a part list of fixed text followed by one plain "*" group, the fixed
// text (with the group's prefix): the pattern matches exactly the texts
// that start with it and hold no line terminator.
std::optional<std::string> literal_before_wildcard(const PartList& parts) {
    if (parts.empty()) {
        return std::nullopt;
    }
    const Part& last = parts.back();
    // A modifier could make the group optional or repeated, and a suffix would have to match after
    // the wildcard; a prefix comparison covers neither.
    if (last.type != PartType::FullWildcard || last.modifier != PartModifier::None || !last.suffix.empty()) {
        return std::nullopt;
    }
    std::string literal;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!is_plain_fixed_text(parts[i])) {
            return std::nullopt;
        }
        literal += parts[i].value;
    }
    return literal + last.prefix;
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
    // Only custom expressions count here; wildcards do not. This runs before the early returns
    // below so that the flag is set whichever matcher is chosen.
    for (const Part& part : *parts) {
        if (part.type == PartType::Regexp) {
            component.has_regexp_groups_ = true;
        }
    }

    // An empty literal means a lone "*". With no text to compare, case does not matter, so this
    // shortcut applies even when ignore_case is set.
    if (const auto literal = literal_before_wildcard(*parts); literal && literal->empty()) {
        component.matcher_ = Component::Matcher::FullWildcard;
        return component;
    } else if (literal && !options.ignore_case) {
        // Fixed text needs PCRE2 only for case-insensitive comparison.
        component.matcher_ = Component::Matcher::PrefixWildcard;
        component.fixed_text_ = *literal;
        return component;
    }
    if (const auto literal = fixed_text(*parts); literal && !options.ignore_case) {
        component.matcher_ = Component::Matcher::Fixed;
        component.fixed_text_ = *literal;
        return component;
    }
    // What is left has other kinds of groups, modifiers, text after a wildcard, or fixed text to
    // be compared without regard to case.
    auto translated = translate_ecma_regexp(generated.source);
    if (!translated) {
        return std::move(translated).error();
    }
    auto regexp = Pcre2Regexp::compile(translated.value(), options.ignore_case);
    if (!regexp) {
        return std::move(regexp).error();
    }
    // matcher_ still has its default, Regexp, and test() and exec() dereference regexp_ for that
    // value without checking it, so no component may be returned from here with it unset.
    component.regexp_.emplace(std::move(regexp.value()));
    return component;
}

Result<bool> Component::test(std::string_view input) const {
    switch (matcher_) {
        case Matcher::FullWildcard: return !contains_line_terminator(input);
        case Matcher::Fixed: return input == fixed_text_;
        case Matcher::PrefixWildcard:
            // Only the part that "*" covers is searched for line terminators. With the prefix
            // "/a", "/a/b" matches and "/a\n" does not.
            return input.starts_with(fixed_text_) && !contains_line_terminator(input.substr(fixed_text_.size()));
        case Matcher::Regexp: break;
    }
    return regexp_->test(input);
}

// There are three outcomes: an error from the expression engine, an empty optional for no match,
// and a result for a match. Only the Regexp matcher can produce the error.
Result<std::optional<ComponentResult>> Component::exec(std::string_view input) const {
    ComponentResult result;
    result.input = std::string(input);
    switch (matcher_) {
        case Matcher::FullWildcard:
            if (contains_line_terminator(input)) {
                return std::optional<ComponentResult>();
            }
            // The wildcard is the pattern's only group, so the first name is its name and the
            // whole input is its value.
            result.groups.emplace_back(group_names_.front(), std::string(input));
            return std::optional<ComponentResult>(std::move(result));
        case Matcher::Fixed:
            if (input != fixed_text_) {
                return std::optional<ComponentResult>();
            }
            // Fixed text has no groups, so the result carries just the input.
            return std::optional<ComponentResult>(std::move(result));
        case Matcher::PrefixWildcard: {
            if (!input.starts_with(fixed_text_)) {
                return std::optional<ComponentResult>();
            }
            const std::string_view rest = input.substr(fixed_text_.size());
            if (contains_line_terminator(rest)) {
                return std::optional<ComponentResult>();
            }
            result.groups.emplace_back(group_names_.front(), std::string(rest));
            return std::optional<ComponentResult>(std::move(result));
        }
        case Matcher::Regexp: break;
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
        // Stays empty when the match returned no group at this position, so that the result still
        // has one entry for each name.
        std::optional<std::string> value;
        if (index < (*groups)->size()) {
            value = (**groups)[index];
        }
        result.groups.emplace_back(group_names_[index], std::move(value));
    }
    return std::optional<ComponentResult>(std::move(result));
}

// Tries the schemes in order and stops at the first match or error. "http{s}?" fails on "ftp" and
// "file" and succeeds on "http"; "*" succeeds at once.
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
