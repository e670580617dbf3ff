#pragma once
// Glob patterns for window and web-view labels: "*" matches any run of
// characters, "?" any one character, "[...]" a character class ("[!...]"
// negated), "\\" escapes the next character; everything else matches itself,
// so the pattern "main" matches exactly the label "main".

#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::glob {

class Pattern {
public:
    static Result<Pattern> compile(std::string_view pattern);
    bool matches(std::string_view label) const;
    const std::string& text() const { return text_; }

private:
    explicit Pattern(std::string text)
        : text_(std::move(text)), literal_(text_.find_first_of("*?[\\") == std::string::npos) {}
    std::string text_;
    bool literal_;  // no wildcard, class or escape: the common label case
};

}  // namespace zarn::glob
