// Timings for the permission check's hot path: parsing the page's address,
// and testing it against a compiled remote-origin pattern.

#include <benchmark/benchmark.h>

#include <string_view>

#include "shell/url/url.h"
#include "shell/urlpattern/permission_pattern.h"
#include "shell/urlpattern/url_pattern.h"

namespace {

constexpr std::string_view kHostedAppAddress = "https://app.zarn.to/feed/42?sort=new#top";
constexpr std::string_view kLookAlikeAddress = "https://app.zarn.to.evil.example/feed/42?sort=new#top";

void BM_ParseHostedAppAddress(benchmark::State& state) {
    for (auto _ : state) {
        auto address = zarn::url::parse(kHostedAppAddress);
        // Without this the compiler could drop the unused result and the parse with it.
        benchmark::DoNotOptimize(address);
    }
}
BENCHMARK(BM_ParseHostedAppAddress);

// Times matches() on the address text, whereas run_parsed_permission_test passes an already parsed
// record. Compilation and one check of the answer come before the loop, so neither is timed and a
// wrong answer yields an error instead of a figure.
void run_permission_test(benchmark::State& state, std::string_view address, bool expected) {
    const auto pattern = zarn::urlpattern::compile_permission_pattern("https://app.zarn.to/*");
    if (!pattern) {
        // SkipWithError only marks the run as failed; the return is what keeps the empty result
        // from being dereferenced below.
        state.SkipWithError(pattern.error().message.c_str());
        return;
    }
    if (pattern->matches(address) != expected) {
        state.SkipWithError("unexpected match result");
        return;
    }
    for (auto _ : state) {
        bool matched = pattern->matches(address);
        benchmark::DoNotOptimize(matched);
    }
}

void BM_PermissionPatternTest(benchmark::State& state) { run_permission_test(state, kHostedAppAddress, true); }
BENCHMARK(BM_PermissionPatternTest);

void BM_PermissionPatternTestNoMatch(benchmark::State& state) { run_permission_test(state, kLookAlikeAddress, false); }
BENCHMARK(BM_PermissionPatternTestNoMatch);

// The permission check's own form: the page address is parsed once, when
// the page origin is worked out, and each pattern reads the record.
void run_parsed_permission_test(benchmark::State& state, std::string_view address, bool expected) {
    const auto pattern = zarn::urlpattern::compile_permission_pattern("https://app.zarn.to/*");
    // Parsing happens once, outside the timed loop, so the loop measures matching alone. Both
    // results are checked before either is dereferenced.
    const auto parsed = zarn::url::parse(address);
    if (!pattern || !parsed) {
        state.SkipWithError("pattern or address does not compile");
        return;
    }
    if (pattern->matches(*parsed) != expected) {
        state.SkipWithError("unexpected match result");
        return;
    }
    for (auto _ : state) {
        bool matched = pattern->matches(*parsed);
        benchmark::DoNotOptimize(matched);
    }
}

void BM_PermissionPatternTestParsed(benchmark::State& state) {
    run_parsed_permission_test(state, kHostedAppAddress, true);
}
BENCHMARK(BM_PermissionPatternTestParsed);

void BM_PermissionPatternTestParsedNoMatch(benchmark::State& state) {
    run_parsed_permission_test(state, kLookAlikeAddress, false);
}
BENCHMARK(BM_PermissionPatternTestParsedNoMatch);

// A pattern with a custom group goes through PCRE2 (JIT) for the pathname.
void BM_PatternExecWithRegexpGroup(benchmark::State& state) {
    // The doubled backslash reaches the pattern as \d+, so the id group accepts digits only, such
    // as the 42 in the input below.
    const auto pattern = zarn::urlpattern::UrlPattern::compile("https://app.zarn.to/feed/:id(\\d+)");
    if (!pattern) {
        state.SkipWithError(pattern.error().message.c_str());
        return;
    }
    // Built once, so the loop does not time the string's construction.
    const zarn::urlpattern::Input input{std::string("https://app.zarn.to/feed/42?sort=new#top"), std::nullopt};
    for (auto _ : state) {
        auto result = pattern->exec(input);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PatternExecWithRegexpGroup);

void BM_CompilePermissionPattern(benchmark::State& state) {
    for (auto _ : state) {
        // The pattern is local to the loop body, so each iteration pays for its destruction as
        // well as its compilation.
        auto pattern = zarn::urlpattern::compile_permission_pattern("https://app.zarn.to/*");
        benchmark::DoNotOptimize(pattern);
    }
}
BENCHMARK(BM_CompilePermissionPattern);

}  // namespace

// Supplies main(), which runs the functions registered by the BENCHMARK lines above; a function
// without such a line would never run.
BENCHMARK_MAIN();
