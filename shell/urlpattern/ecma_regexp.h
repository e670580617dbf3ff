#pragma once
// URL patterns are defined in terms of script-engine regular expressions
// (the "v" flag mode). PCRE2 runs them here, so each generated expression is
// first checked against the script syntax and rewritten into PCRE2's
// dialect with the same meaning: "\d", "\w", "\s" and "\b" stay ASCII or
// script-defined, "." stops at line terminators, "$" only at the end,
// character class set operations become lookarounds.
//
// Capturing groups are renamed "e1", "e2", ... in source order, so that
// PCRE2's own numbering may differ. A quantified group that may repeat zero
// times is wrapped in a group "w<k>" followed by callout "<k>": the script
// engine rejects an iteration that matches the empty string (its captures
// then stay unset), and the callout does the same by failing when group
// "w<k>" is empty.

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::urlpattern::detail {

struct TranslatedRegexp {
    std::string source;                 // PCRE2 syntax
    std::size_t capture_count = 0;      // groups "e1".."e<n>"
    std::size_t empty_check_count = 0;  // groups and callouts "w1".."w<n>"
};

// An expression the script engine would reject is an error here too.
Result<TranslatedRegexp> translate_ecma_regexp(std::string_view source);

std::string capture_group_name(std::size_t number);
std::string empty_check_group_name(std::size_t number);

}  // namespace zarn::urlpattern::detail
