#pragma once
// A compiled PCRE2 expression (JIT-compiled when the platform allows) with
// bounded matching: match, depth and heap limits keep a hostile expression
// from running away with time, stack or memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"
#include "shell/urlpattern/ecma_regexp.h"

struct pcre2_real_code_8;
struct pcre2_real_match_context_8;

namespace zarn::urlpattern::detail {

class Pcre2Regexp {
public:
    // Subjects must be well-formed UTF-8.
    static Result<Pcre2Regexp> compile(const TranslatedRegexp& regexp, bool ignore_case);

    // The captured groups "e1".."e<n>" of a match (empty where a group took
    // no part), or no value when the subject does not match. Hitting a
    // limit is an error.
    using Groups = std::vector<std::optional<std::string>>;
    Result<std::optional<Groups>> exec(std::string_view subject) const;
    Result<bool> test(std::string_view subject) const;

private:
    struct CodeDeleter {
        void operator()(pcre2_real_code_8* code) const noexcept;
    };
    struct MatchContextDeleter {
        void operator()(pcre2_real_match_context_8* context) const noexcept;
    };

    Pcre2Regexp() = default;

    std::unique_ptr<pcre2_real_code_8, CodeDeleter> code_;
    std::unique_ptr<pcre2_real_match_context_8, MatchContextDeleter> context_;
    // PCRE2 group numbers of the capture groups, and of the empty-check
    // groups by callout number (index 0 unused). The latter lives on the
    // heap because the match context's callout points at it.
    std::vector<std::uint32_t> capture_numbers_;
    std::unique_ptr<std::vector<std::uint32_t>> empty_check_numbers_;
};

}  // namespace zarn::urlpattern::detail
