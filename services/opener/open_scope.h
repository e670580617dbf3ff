#pragma once
// Which addresses the link-opening service lets a page open: those its open
// pattern matches, or none at all. Built once from the service's settings
// and read-only afterwards, so any thread may test addresses at the same
// time.
//
// Settings (the service's configuration entry, a JSON object or null):
//   "open" absent or true   the default pattern below;
//   "open" false            every address is refused;
//   "open" "<pattern>"      the whole address must match "^<pattern>$".
// Patterns are PCRE2 expressions, case-sensitive, on UTF-8 text; \w and \W
// mean Unicode word characters (letters, marks, decimal digits, connector
// punctuation), as in the default pattern.

#include <memory>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::services::opener {

inline constexpr std::string_view kDefaultOpenPattern = R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";

class OpenPattern;

class OpenScope {
public:
    // Fails with "invalid regex <pattern>: <reason>" for a pattern that does
    // not compile, or with a description of a malformed setting.
    static Result<OpenScope> from_settings(std::string_view settings_json);
    static Result<OpenScope> with_pattern(std::string pattern);
    static OpenScope refusing_everything();

    ~OpenScope();
    OpenScope(OpenScope&&) noexcept;
    OpenScope& operator=(OpenScope&&) noexcept;

    // Succeeds when `address`, exactly as given, may be opened; otherwise
    // the refusal the page receives.
    Result<void> check(std::string_view address) const;
    bool refuses_everything() const { return pattern_ == nullptr; }
    // The pattern's text as configured ("^...$" for a string setting).
    const std::string& pattern_text() const;

private:
    explicit OpenScope(std::unique_ptr<OpenPattern> pattern);
    std::unique_ptr<OpenPattern> pattern_;
};

// Rewrites \w and \W outside character classes, and \w inside them, into
// the Unicode word-character class. Escapes, \Q...\E quoting and classes are
// respected; anything else is copied unchanged.
std::string with_unicode_word_class(std::string_view pattern);

}  // namespace zarn::services::opener
