#pragma once
// Parsing a pattern string into a part list: fixed text, named or numbered
// groups with their prefix, suffix and modifier.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"

namespace zarn::urlpattern::detail {

enum class PartType { FixedText, Regexp, SegmentWildcard, FullWildcard };
enum class PartModifier { None, Optional, ZeroOrMore, OneOrMore };

struct Part {
    PartType type = PartType::FixedText;
    std::string value;  // the fixed text, or the regular expression of a Regexp part
    PartModifier modifier = PartModifier::None;
    std::string name;
    std::string prefix;
    std::string suffix;
};

using PartList = std::vector<Part>;

// How a component's pattern treats separators: the delimiter ends a
// segment wildcard, the prefix code point becomes an automatic group prefix.
struct PatternOptions {
    std::string delimiter;
    std::string prefix;
    bool ignore_case = false;
};

inline PatternOptions default_options() { return {"", "", false}; }
inline PatternOptions hostname_options() { return {".", "", false}; }
inline PatternOptions pathname_options() { return {"/", "/", false}; }

// Validates and canonicalises one piece of fixed text of a component.
using EncodingCallback = std::function<Result<std::string>(std::string_view)>;

Result<PartList> parse_pattern_string(std::string_view input, const PatternOptions& options,
                                      const EncodingCallback& encode);

// "[^<delimiter>]+?": what a group without its own expression matches.
std::string segment_wildcard_regexp(const PatternOptions& options);

inline constexpr std::string_view kFullWildcardRegexp = ".*";

}  // namespace zarn::urlpattern::detail
