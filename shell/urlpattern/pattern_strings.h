#pragma once
// Turning a part list back into text: the regular expression (in the
// script-engine dialect) with its group names, and the normalised pattern
// string a pattern reports.

#include <string>
#include <string_view>
#include <vector>

#include "shell/urlpattern/pattern_parser.h"

namespace zarn::urlpattern::detail {

struct GeneratedRegexp {
    std::string source;              // anchored with "^" and "$"
    std::vector<std::string> names;  // one per capturing part, in order
};

GeneratedRegexp generate_regexp_and_names(const PartList& parts, const PatternOptions& options);
std::string generate_pattern_string(const PartList& parts, const PatternOptions& options);

// Backslash-escapes the characters that are special in a regular
// expression, or in a pattern string.
std::string escape_regexp_string(std::string_view input);
std::string escape_pattern_string(std::string_view input);

}  // namespace zarn::urlpattern::detail
