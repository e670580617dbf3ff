/*
 * Decides whether an address may be opened by matching it against one regular expression.
 * from_settings reads a JSON value and chooses the default pattern, a custom one or refusal;
 * with_pattern compiles the choice through OpenPattern, which first rewrites the text with
 * with_unicode_word_class. A bad setting or pattern is an error before any scope exists, while a
 * match that cannot finish refuses the address in check.
 */
#include "services/opener/open_scope.h"

// Must come before the include: pcre2.h needs it to map the unsuffixed names used below to the
// 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <nlohmann/json.hpp>

namespace zarn::services::opener {
namespace {

// Letters, marks, decimal digits, connector punctuation and the joiners.
// PCRE2's own \w under UCP takes every number and only "_" of the
// punctuation, and no marks.
constexpr std::string_view kWordItems = R"(\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\p{Join_Control})";

// Generous for any sane pattern on an address; a runaway custom pattern
// refuses the address instead of spinning.
constexpr std::uint32_t kMatchLimit = 1'000'000;
// Bounds how deeply backtracking may nest, and so the memory a match can take, where kMatchLimit
// bounds its work.
constexpr std::uint32_t kDepthLimit = 10'000;

std::string refusal(const std::string& pattern) {
    return "Scoped command argument at position 0 was found, but failed regex validation " + pattern;
}

}  // namespace

// One compiled pattern with its match limits. text_ keeps the pattern as it was given, for
// messages; the code is compiled from the rewritten text, so the two can differ.
class OpenPattern {
public:
    static Result<std::unique_ptr<OpenPattern>> compile(std::string text) {
        const std::string source = with_unicode_word_class(text);
        int code = 0;
        PCRE2_SIZE offset = 0;
        // PCRE2_DOLLAR_ENDONLY makes $ match only at the very end; without it, ^a$ would also
        // accept "a" followed by a newline. PCRE2_MATCH_INVALID_UTF lets a subject with broken
        // UTF-8 be searched without the broken bytes ever matching.
        pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                             PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY,
                                             &code, &offset, nullptr);
        if (!compiled) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(code, message, sizeof message);
            return make_error("invalid regex " + text + ": " + reinterpret_cast<const char*>(message));
        }
        // From here the object owns the compiled code, so the early return below frees it too. The
        // constructor is private, which rules out make_unique.
        std::unique_ptr<OpenPattern> pattern(new OpenPattern(std::move(text), compiled));
        if (!pattern->context_) return make_error("invalid regex " + pattern->text_ + ": out of memory");
        pcre2_set_match_limit(pattern->context_.get(), kMatchLimit);
        pcre2_set_depth_limit(pattern->context_.get(), kDepthLimit);
        return pattern;
    }

    // Compiled code and match context are only read here, so threads may
    // match at once; each match has its own match data.
    bool matches(std::string_view subject) const {
        std::unique_ptr<pcre2_match_data, MatchDataFree> data(
            pcre2_match_data_create_from_pattern(code_.get(), nullptr));
        if (!data) return false;
        // The search may start anywhere in the address: anchoring is up to the pattern's own text.
        const int found = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                                      data.get(), context_.get());
        return found >= 0;  // no match, invalid text and hitting a limit all refuse
    }

    const std::string& text() const { return text_; }

private:
    struct CodeFree {
        void operator()(pcre2_code* code) const noexcept { pcre2_code_free(code); }
    };
    struct ContextFree {
        void operator()(pcre2_match_context* context) const noexcept { pcre2_match_context_free(context); }
    };
    struct MatchDataFree {
        void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
    };

    OpenPattern(std::string text, pcre2_code* code)
        : text_(std::move(text)), code_(code), context_(pcre2_match_context_create(nullptr)) {}

    std::string text_;
    std::unique_ptr<pcre2_code, CodeFree> code_;
    std::unique_ptr<pcre2_match_context, ContextFree> context_;
};

OpenScope::OpenScope(std::unique_ptr<OpenPattern> pattern) : pattern_(std::move(pattern)) {}
// Defaulted here, where OpenPattern is a complete type, because unique_ptr needs that to delete
// it.
OpenScope::~OpenScope() = default;
OpenScope::OpenScope(OpenScope&&) noexcept = default;
OpenScope& OpenScope::operator=(OpenScope&&) noexcept = default;

Result<OpenScope> OpenScope::with_pattern(std::string pattern) {
    auto compiled = OpenPattern::compile(std::move(pattern));
    if (!compiled) return std::move(compiled).error();
    return OpenScope(std::move(compiled).value());
}

// A null pattern_ is the refusing state, which check and pattern_text test for. A moved-from scope
// is left in it as well, so it refuses too.
OpenScope OpenScope::refusing_everything() { return OpenScope(nullptr); }

// null, {} and {"open": true} give the default pattern, {"open": false} refuses every address, and
// a string is compiled as a custom pattern.
Result<OpenScope> OpenScope::from_settings(std::string_view settings_json) {
    using nlohmann::json;
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
    const json settings = json::parse(settings_json, nullptr, false);
    if (settings.is_discarded()) return make_error("the settings are not JSON");
    if (settings.is_null()) return with_pattern(std::string(kDefaultOpenPattern));
    if (!settings.is_object()) return make_error("the settings must be an object");
    for (const auto& [key, value] : settings.items()) {
        // Ignoring a misspelt key such as "opne": false would silently leave the default pattern
        // in force.
        if (key != "open") return make_error("unknown setting `" + key + "`");
    }
    auto open = settings.find("open");
    if (open == settings.end() || (open->is_boolean() && open->get<bool>()))
        return with_pattern(std::string(kDefaultOpenPattern));
    // Only false gets this far as a boolean; true has returned above.
    if (open->is_boolean()) return refusing_everything();
    if (open->is_string()) return with_pattern("^" + open->get<std::string>() + "$");
    return make_error("the setting `open` must be a boolean or a pattern string, not " + open->dump());
}

Result<void> OpenScope::check(std::string_view address) const {
    if (!pattern_) return make_error("Scoped command open is not allowed: the configuration refuses every address");
    if (!pattern_->matches(address)) return make_error(refusal(pattern_->text()));
    return success();
}

const std::string& OpenScope::pattern_text() const {
    // The function returns a reference, so the empty answer must outlive the call.
    static const std::string none;
    return pattern_ ? pattern_->text() : none;
}

// Copies the pattern in one pass, tracking whether the position is inside a character class, and
// replaces the word escapes. For example \w+[\w-] becomes [items]+[items-], where items stands for
// kWordItems.
std::string with_unicode_word_class(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    bool in_class = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char escaped = pattern[i + 1];
            if (escaped == 'Q') {  // \Q...\E: literal text, copied as it stands
                const std::size_t end = pattern.find("\\E", i + 2);
                // Without a closing \E the literal text runs to the end of the pattern.
                const std::size_t stop = end == std::string_view::npos ? pattern.size() : end + 2;
                out.append(pattern.substr(i, stop - i));
                i = stop;
                continue;
            }
            if (escaped == 'w') {
                // Inside a class the items join the existing brackets; a nested pair would change
                // what the class means.
                out += in_class ? std::string(kWordItems) : "[" + std::string(kWordItems) + "]";
            } else if (escaped == 'W' && !in_class) {
                out += "[^" + std::string(kWordItems) + "]";
            } else {
                // Both characters are copied together, so \[ opens no class, \] ends none, and in
                // \\w the w is a plain letter.
                out.append(pattern.substr(i, 2));
            }
            i += 2;
            continue;
        }
        if (!in_class && c == '[') {
            // A class; a "]" right after "[" or "[^" is a member, not its end.
            in_class = true;
            out += c;
            ++i;
            if (i < pattern.size() && pattern[i] == '^') out += pattern[i++];
            if (i < pattern.size() && pattern[i] == ']') out += pattern[i++];
            continue;
        }
        // Copied whole, because the "]" of [:alpha:] would otherwise count as the end of the
        // class, and a later \w in it would wrongly get brackets of its own.
        if (in_class && c == '[' && i + 1 < pattern.size() && pattern[i + 1] == ':') {
            // A POSIX class such as [:alpha:] inside a class.
            const std::size_t end = pattern.find(":]", i + 2);
            if (end != std::string_view::npos) {
                out.append(pattern.substr(i, end + 2 - i));
                i = end + 2;
                continue;
            }
        }
        if (in_class && c == ']') in_class = false;
        out += c;
        ++i;
    }
    return out;
}

}  // namespace zarn::services::opener
