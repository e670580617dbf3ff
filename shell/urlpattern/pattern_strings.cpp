/*
 * Renders a part list as text in two forms: an anchored regular expression with its group names,
 * and a pattern string that uses backslashes and braces where bare text would read back
 * differently. Both generators go over the parts once, from left to right, and share the modifier
 * spelling. The expression is built from each part on its own, while the pattern string also looks
 * at the parts before and after. No state is kept between calls.
 */
#include "shell/urlpattern/pattern_strings.h"

#include <cstddef>

#include "shell/url/utf8.h"
#include "shell/urlpattern/tokenizer.h"

namespace zarn::urlpattern::detail {
namespace {

std::string_view modifier_string(PartModifier modifier) {
    switch (modifier) {
        case PartModifier::ZeroOrMore: return "*";
        case PartModifier::Optional: return "?";
        case PartModifier::OneOrMore: return "+";
        case PartModifier::None: break;
    }
    return "";
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Both callers test that the text is not empty before they ask for its first code point.
char32_t first_code_point(std::string_view text) {
    std::size_t pos = 0;
    return url::decode_code_point(text, pos);
}

// The last code point of a non-empty string, as text.
std::string_view last_code_point(std::string_view text) {
    // Empty text would wrap this subtraction round, so the caller checks for that first.
    std::size_t start = text.size() - 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so stepping back over them lands on
    // the lead byte. For "a" followed by C3 A9 the scan moves from index 2 to 1 and returns both
    // bytes.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0U) == 0x80U) {
        --start;
    }
    return text.substr(start);
}

}  // namespace

std::string escape_regexp_string(std::string_view input) {
    std::string result;
    result.reserve(input.size());
    // Going byte by byte is enough, because the bytes of a multi-byte UTF-8 sequence never equal
    // an ASCII character.
    for (const char c : input) {
        switch (c) {
            case '.':
            case '+':
            case '*':
            case '?':
            case '^':
            case '$':
            case '{':
            case '}':
            case '(':
            case ')':
            case '[':
            case ']':
            case '|':
            case '/':
            // All the cases above end here, so a listed character gets one backslash and is then
            // appended below like the rest: "a.b" becomes "a\.b".
            case '\\': result += '\\'; break;
            default: break;
        }
        result += c;
    }
    return result;
}

std::string escape_pattern_string(std::string_view input) {
    std::string result;
    result.reserve(input.size());
    for (const char c : input) {
        switch (c) {
            case '+':
            case '*':
            case '?':
            // A colon would start a group name, so it is escaped here, while "." and "/" stay
            // bare: "/a.b:c" becomes "/a.b\:c".
            case ':':
            case '{':
            case '}':
            case '(':
            case ')':
            case '\\': result += '\\'; break;
            default: break;
        }
        result += c;
    }
    return result;
}

GeneratedRegexp generate_regexp_and_names(const PartList& parts, const PatternOptions& options) {
    GeneratedRegexp generated;
    std::string& result = generated.source;
    result = "^";
    for (const Part& part : parts) {
        if (part.type == PartType::FixedText) {
            if (part.modifier == PartModifier::None) {
                result += escape_regexp_string(part.value);
            } else {
                // The group makes the modifier cover the whole text: "ab" with Optional gives
                // "(?:ab)?", where "ab?" would make only the "b" optional.
                result += "(?:" + escape_regexp_string(part.value) + ")";
                result += modifier_string(part.modifier);
            }
            continue;
        }
        // Each part that gets this far pushes one name and writes one capturing parenthesis, which
        // keeps names and captures in step. The helper groups written below are non-capturing for
        // that reason.
        generated.names.push_back(part.name);
        std::string regexp_value = part.value;
        if (part.type == PartType::SegmentWildcard) {
            regexp_value = segment_wildcard_regexp(options);
        } else if (part.type == PartType::FullWildcard) {
            regexp_value = kFullWildcardRegexp;
        }
        const bool repeats = part.modifier == PartModifier::ZeroOrMore || part.modifier == PartModifier::OneOrMore;
        if (part.prefix.empty() && part.suffix.empty()) {
            if (!repeats) {
                result += "(" + regexp_value + ")";
                result += modifier_string(part.modifier);
            } else {
                // The capture has to hold the whole run, not just the last round, so the repeat
                // sits on an inner group. For the value "a", "((?:a)+)" captures "aaa" from "aaa",
                // where "(a)+" would capture a single "a".
                result += "((?:" + regexp_value + ")";
                result += modifier_string(part.modifier);
                result += ")";
            }
            continue;
        }
        const std::string prefix = escape_regexp_string(part.prefix);
        const std::string suffix = escape_regexp_string(part.suffix);
        if (!repeats) {
            // An Optional modifier covers the prefix and suffix together with the value. Prefix
            // "/" and value "a" give "(?:\/(a))?", which accepts both "/a" and nothing at all.
            result += "(?:" + prefix + "(" + regexp_value + ")" + suffix + ")";
            result += modifier_string(part.modifier);
            continue;
        }
        // The prefix and suffix separate repetitions but do not lead the
        // first one or trail the last one.
        result += "(?:" + prefix + "((?:" + regexp_value + ")(?:" + suffix + prefix + "(?:" + regexp_value + "))*)" +
                  suffix + ")";
        // The expression above already stands for one or more rounds, so OneOrMore adds nothing.
        // Prefix "/" and value "a" with ZeroOrMore give "(?:\/((?:a)(?:\/(?:a))*))?", which
        // captures "a/a" from "/a/a".
        if (part.modifier == PartModifier::ZeroOrMore) {
            result += "?";
        }
    }
    result += "$";
    return generated;
}

std::string generate_pattern_string(const PartList& parts, const PatternOptions& options) {
    std::string result;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const Part& part = parts[index];
        const Part* previous = index > 0 ? &parts[index - 1] : nullptr;
        const Part* next = index + 1 < parts.size() ? &parts[index + 1] : nullptr;
        if (part.type == PartType::FixedText) {
            if (part.modifier == PartModifier::None) {
                result += escape_pattern_string(part.value);
                continue;
            }
            result += "{" + escape_pattern_string(part.value) + "}";
            result += modifier_string(part.modifier);
            continue;
        }
        // A name that starts with a digit is a group's number and is not written out.
        const bool custom_name = !part.name.empty() && !is_ascii_digit(part.name[0]);
        // Only the prefix from the options can stand before a group without braces. With "/" as
        // that prefix, "/:id" stays bare, but a prefix of "-" gives "{-:id}".
        bool needs_grouping = !part.suffix.empty() || (!part.prefix.empty() && part.prefix != options.prefix);
        if (!needs_grouping && custom_name && part.type == PartType::SegmentWildcard &&
            part.modifier == PartModifier::None && next != nullptr && next->prefix.empty() && next->suffix.empty()) {
            // A following name character would otherwise read as part of
            // this group's name.
            if (next->type == PartType::FixedText) {
                // The group ":id" before the text "x" is written as "{:id}x", since ":idx" would
                // be one longer name.
                needs_grouping = !next->value.empty() && is_valid_name_code_point(first_code_point(next->value), false);
            } else {
                // A numbered group is written as "(...)" or "*", which straight after ":id" would
                // read as that name's own expression or modifier.
                needs_grouping = !next->name.empty() && is_ascii_digit(next->name[0]);
            }
        }
        // Fixed text that ends in the option prefix would lend it to this group. Text "/" followed
        // by a group without a prefix therefore becomes "/{:id}" and not "/:id".
        if (!needs_grouping && part.prefix.empty() && previous != nullptr && previous->type == PartType::FixedText &&
            !previous->value.empty() && last_code_point(previous->value) == options.prefix) {
            needs_grouping = true;
        }
        if (needs_grouping) {
            result += "{";
        }
        result += escape_pattern_string(part.prefix);
        if (custom_name) {
            result += ":" + part.name;
        }
        if (part.type == PartType::Regexp) {
            result += "(" + part.value + ")";
        } else if (part.type == PartType::SegmentWildcard && !custom_name) {
            result += "(" + segment_wildcard_regexp(options) + ")";
        } else if (part.type == PartType::FullWildcard) {
            // A bare "*" right behind a group without a modifier would read as that group's
            // modifier, so "(.*)" is written there. A named group "id" followed by a full wildcard
            // comes out as "{:id}(.*)".
            if (!custom_name && (previous == nullptr || previous->type == PartType::FixedText ||
                                 previous->modifier != PartModifier::None || needs_grouping || !part.prefix.empty())) {
                result += "*";
            } else {
                result += "(";
                result += kFullWildcardRegexp;
                result += ")";
            }
        }
        // The backslash ends the name before the suffix begins: name "id" with suffix "x" gives
        // "{:id\x}".
        if (part.type == PartType::SegmentWildcard && custom_name && !part.suffix.empty() &&
            is_valid_name_code_point(first_code_point(part.suffix), false)) {
            result += "\\";
        }
        result += escape_pattern_string(part.suffix);
        if (needs_grouping) {
            result += "}";
        }
        // The modifier follows the closing brace, so it applies to prefix, value and suffix as one
        // unit.
        result += modifier_string(part.modifier);
    }
    return result;
}

}  // namespace zarn::urlpattern::detail
