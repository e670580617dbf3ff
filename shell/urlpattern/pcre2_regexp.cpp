// Compiles a translated expression with PCRE2 and matches UTF-8 subjects against it under limits
// on work, depth and heap. Compiling looks up the numbers of the capture and empty-check groups by
// name, and hands the second list to the match context, where a callout reads it during a match.
// The two matching methods share the compiled code and context but allocate their own match data
// on each call. The code unit width has to be defined before pcre2.h is included, because it
// selects the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "shell/urlpattern/pcre2_regexp.h"

#include <pcre2.h>

#include <array>
#include <optional>

namespace zarn::urlpattern::detail {
namespace {

// Generous for address-sized subjects, small enough that catastrophic
// backtracking stops within milliseconds.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 10'000;
// PCRE2 counts this limit in kibibytes, so the value stands for 64 MiB.
constexpr std::uint32_t kHeapLimitKib = 64 * 1024;

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};

std::string error_text(int code) {
    std::array<PCRE2_UCHAR, 256> buffer{};
    // A negative result means that no complete message was written, so the bare number is reported
    // instead.
    if (pcre2_get_error_message(code, buffer.data(), buffer.size()) < 0) {
        return "error " + std::to_string(code);
    }
    return std::string(reinterpret_cast<const char*>(buffer.data()));
}

// Fails the current path when the empty-check group named by the callout
// matched the empty string, as the script engine fails such an iteration.
int reject_empty_iteration(pcre2_callout_block* block, void* data) {
    // This is the vector that compile() registered together with the callout.
    const auto& numbers = *static_cast<const std::vector<std::uint32_t>*>(data);
    // The callout's string is the check number in decimal: "12" gives 1 and then 1 * 10 + 2 = 12.
    // A callout without a string leaves the index at 0, which the test below lets through.
    std::size_t index = 0;
    for (PCRE2_SIZE i = 0; i < block->callout_string_length; ++i) {
        index = index * 10 + static_cast<std::size_t>(block->callout_string[i] - '0');
    }
    if (index == 0 || index >= numbers.size()) {
        return 0;
    }
    const std::uint32_t group = numbers[index];
    // capture_top is one more than the highest group set so far, so a group at or above it has no
    // offsets to read yet.
    if (group >= block->capture_top) {
        return 0;
    }
    // Equal offsets mean that the iteration consumed nothing. Returning 1 makes PCRE2 backtrack
    // from here, and 0 lets the match go on: offsets 3 and 3 give 1, offsets 3 and 5 give 0.
    return block->offset_vector[2 * group] == block->offset_vector[2 * group + 1] ? 1 : 0;
}

std::optional<std::uint32_t> group_number(const pcre2_code* code, const std::string& name) {
    const int number = pcre2_substring_number_from_name(code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
    // A negative number stands for an unknown name as well as for one that several groups share.
    if (number < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

}  // namespace

// The deleters are defined here because the header only forward-declares the PCRE2 types.
void Pcre2Regexp::CodeDeleter::operator()(pcre2_code* code) const noexcept { pcre2_code_free(code); }

void Pcre2Regexp::MatchContextDeleter::operator()(pcre2_match_context* context) const noexcept {
    pcre2_match_context_free(context);
}

Result<Pcre2Regexp> Pcre2Regexp::compile(const TranslatedRegexp& translated, bool ignore_case) {
    const std::string& source = translated.source;
    // A back reference to a group that is not set matches the empty string, as in ECMAScript. "\C"
    // is refused because it matches a single code unit and could stop in the middle of a code
    // point.
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_BACKSLASH_C;
    if (ignore_case) {
        options |= PCRE2_CASELESS;
    }
    if (translated.empty_check_count > 0) {
        // Keep PCRE2 from making a repeat possessive before a callout that
        // may send it back.
        options |= PCRE2_NO_AUTO_POSSESS;
    }
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    Pcre2Regexp regexp;
    regexp.code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), options, &error_code,
                                     &error_offset, nullptr));
    if (!regexp.code_) {
        return make_error("invalid regular expression: " + error_text(error_code));
    }
    // Without JIT support matching still works, only slower.
    (void)pcre2_jit_compile(regexp.code_.get(), PCRE2_JIT_COMPLETE);
    regexp.context_.reset(pcre2_match_context_create(nullptr));
    if (!regexp.context_) {
        return make_error("out of memory");
    }
    pcre2_set_match_limit(regexp.context_.get(), kMatchLimit);
    pcre2_set_depth_limit(regexp.context_.get(), kDepthLimit);
    pcre2_set_heap_limit(regexp.context_.get(), kHeapLimitKib);

    // The expression can hold empty-check groups besides the captures, so the n-th capture need
    // not be PCRE2 group n. Pushing the numbers in name order lets exec() return its groups in
    // that same order.
    for (std::size_t number = 1; number <= translated.capture_count; ++number) {
        const auto group = group_number(regexp.code_.get(), capture_group_name(number));
        if (!group) {
            return make_error("invalid regular expression: missing capture group");
        }
        regexp.capture_numbers_.push_back(*group);
    }
    // The filler at index 0 lets a check number serve as the index directly. With two checks the
    // vector holds three entries, and 1 and 2 are the valid numbers.
    regexp.empty_check_numbers_ = std::make_unique<std::vector<std::uint32_t>>(1, 0);
    for (std::size_t number = 1; number <= translated.empty_check_count; ++number) {
        const auto group = group_number(regexp.code_.get(), empty_check_group_name(number));
        if (!group) {
            return make_error("invalid regular expression: missing capture group");
        }
        regexp.empty_check_numbers_->push_back(*group);
    }
    if (translated.empty_check_count > 0) {
        pcre2_set_callout(regexp.context_.get(), reject_empty_iteration, regexp.empty_check_numbers_.get());
    }
    return regexp;
}

Result<std::optional<Pcre2Regexp::Groups>> Pcre2Regexp::exec(std::string_view subject) const {
    // Match data sized from the pattern has a pair of offsets for each group, so the lookups below
    // stay in range.
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code_.get(), nullptr));
    if (!data) {
        return make_error("out of memory");
    }
    const int rc = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                               data.get(), context_.get());
    // A subject that does not match is a normal result, while the other negative codes, exceeded
    // limits among them, become errors.
    if (rc == PCRE2_ERROR_NOMATCH) {
        return std::optional<Groups>();
    }
    if (rc < 0) {
        return make_error("regular expression match failed: " + error_text(rc));
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    Groups groups;
    groups.reserve(capture_numbers_.size());
    for (const std::uint32_t group : capture_numbers_) {
        const PCRE2_SIZE start = ovector[2 * group];
        const PCRE2_SIZE end = ovector[2 * group + 1];
        // rc is one more than the highest group that was set, yet a lower group may still have
        // taken no part. If group 3 matched and group 2 did not, rc is 4 and only the PCRE2_UNSET
        // test catches group 2.
        if (static_cast<int>(group) >= rc || start == PCRE2_UNSET) {
            groups.emplace_back();
        } else {
            groups.emplace_back(std::string(subject.substr(start, end - start)));
        }
    }
    return std::optional<Groups>(std::move(groups));
}

Result<bool> Pcre2Regexp::test(std::string_view subject) const {
    // One pair of offsets is enough for a yes or no. PCRE2 returns 0 when the captures do not fit,
    // so 0 counts as a match below.
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create(1, nullptr));
    if (!data) {
        return make_error("out of memory");
    }
    const int rc = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                               data.get(), context_.get());
    if (rc == PCRE2_ERROR_NOMATCH) {
        return false;
    }
    if (rc < 0) {
        return make_error("regular expression match failed: " + error_text(rc));
    }
    return true;
}

}  // namespace zarn::urlpattern::detail
