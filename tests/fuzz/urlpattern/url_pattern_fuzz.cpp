// Fuzzes pattern compilation and matching. The input is a pattern, a
// newline, and an address: the pattern is compiled as a constructor string
// (against a base, so relative ones compile too) and as a pathname
// dictionary, then tested against the address; fixed permission patterns
// are tested against the address as well. Errors are expected; crashes,
// sanitizer reports, leaks, hangs and disagreement between test() and
// either form of matches() (address text, parsed record) are not.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/url/url.h"
#include "shell/urlpattern/permission_pattern.h"
#include "shell/urlpattern/url_pattern.h"

namespace {

using zarn::urlpattern::Init;
using zarn::urlpattern::Input;
using zarn::urlpattern::Options;
using zarn::urlpattern::UrlPattern;

void exercise(const UrlPattern& pattern, std::string_view address) {
    // matches() skips the URL parser for canonical addresses; it must
    // agree with test(), which always parses.
    const bool matched = pattern.matches(address);
    const auto tested = pattern.test(Input{std::string(address), std::nullopt});
    if (tested && *tested != matched) {
        __builtin_trap();
    }
    // matches() of a parsed record reads its fields and skips "*"
    // components; it must agree with test() as well.
    if (const auto parsed = zarn::url::parse(address); parsed && tested && pattern.matches(*parsed) != *tested) {
        __builtin_trap();
    }
    (void)pattern.test(Input{std::string(address), std::string("https://example.com/base/")});
    const auto result = pattern.exec(Input{std::string(address), std::nullopt});
    if (result && *result) {
        // Touch every group so that a bad offset shows up under ASan.
        std::size_t total = 0;
        for (const auto& [name, value] : (*result)->pathname.groups) {
            total += name.size() + (value ? value->size() : 0);
        }
        (void)total;
    }
    Init init;
    init.pathname = std::string(address);
    init.hostname = std::string(address);
    (void)pattern.exec(Input{init, std::nullopt});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern_text = input.substr(0, newline);
    const std::string_view address = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const Options options{.ignore_case = !input.empty() && (static_cast<unsigned char>(input[0]) & 1U) != 0};

    if (auto pattern = UrlPattern::compile(pattern_text, std::string_view("https://example.com/"), options)) {
        exercise(*pattern, address);
        (void)pattern->has_regexp_groups();
    }
    Init init;
    init.pathname = std::string(pattern_text);
    if (auto pattern = UrlPattern::compile(init, options)) {
        exercise(*pattern, address);
    }
    if (auto pattern = zarn::urlpattern::compile_permission_pattern(pattern_text)) {
        exercise(*pattern, address);
    }
    for (const char* text : {"https://app.zarn.to/*", "http://localhost:3030/*"}) {
        if (auto permission = zarn::urlpattern::compile_permission_pattern(text)) {
            exercise(*permission, address);
        }
    }
    return 0;
}
