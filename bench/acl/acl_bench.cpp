// Cost of the permission check of one bridge call: an ordered-map lookup by
// the full command key and a scan of the key's five grants.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "shell/acl/admission.h"
#include "shell/acl/check_access.h"
#include "shell/acl/page_origin.h"
#include "shell/acl/permission_table.h"
#include "zarn_bench_acl_grants.h"

namespace {

using namespace zarn::acl;

const GrantTable& table() {
    static const GrantTable built = [] {
        auto result = bench::make_grant_table();
        if (!result) {
            std::cerr << "permission table: " << result.error().message << "\n";
            std::exit(1);
        }
        return std::move(result).value();
    }();
    return built;
}

const LocalPageBase& local_base() {
    static const LocalPageBase base = [] {
        auto result = LocalPageBase::create("zarn://localhost/", "zarn://localhost/", {"zarn"});
        if (!result) {
            std::cerr << "local base: " << result.error().message << "\n";
            std::exit(1);
        }
        return std::move(result).value();
    }();
    return base;
}

const std::string kHostedPage = std::string(ZARN_HOSTED_APP_URL) + "/feed/42?tab=top#comment-7";

void expect(bool admitted, bool wanted, benchmark::State& state) {
    if (admitted != wanted) {
        state.SkipWithError("unexpected answer from check_access");
    }
}

void BM_CheckAccessLocalPage(benchmark::State& state) {
    const PageOrigin origin = page_origin_for("zarn://localhost/index.html", local_base());
    for (auto _ : state) {
        auto grants = check_access(table(), "plugin:window|inner_size", "main", "main", origin);
        benchmark::DoNotOptimize(grants);
        expect(grants.has_value(), true, state);
    }
}
BENCHMARK(BM_CheckAccessLocalPage);

// The hosted application is the last of the four remote patterns, so every
// remote grant's URL pattern is tested.
void BM_CheckAccessHostedAppPage(benchmark::State& state) {
    const PageOrigin origin = page_origin_for(kHostedPage, local_base());
    for (auto _ : state) {
        auto grants = check_access(table(), "plugin:window|inner_size", "main", "main", origin);
        benchmark::DoNotOptimize(grants);
        expect(grants.has_value(), true, state);
    }
}
BENCHMARK(BM_CheckAccessHostedAppPage);

void BM_CheckAccessRefusedKey(benchmark::State& state) {
    const PageOrigin origin = page_origin_for(kHostedPage, local_base());
    for (auto _ : state) {
        auto grants = check_access(table(), "plugin:window|set_title", "main", "main", origin);
        benchmark::DoNotOptimize(grants);
        expect(grants.has_value(), false, state);
    }
}
BENCHMARK(BM_CheckAccessRefusedKey);

// What the bridge does per call: the page origin from the page address, then
// admission against the table.
void BM_AdmitHostedAppCallWithOrigin(benchmark::State& state) {
    const PermissionTable permissions(table());
    for (auto _ : state) {
        const PageOrigin origin = page_origin_for(kHostedPage, local_base());
        auto answer = admit(permissions, "plugin:window|inner_size", "main", "main", origin);
        benchmark::DoNotOptimize(answer);
        expect(std::holds_alternative<ServiceCommand>(answer), true, state);
    }
}
BENCHMARK(BM_AdmitHostedAppCallWithOrigin);

}  // namespace

BENCHMARK_MAIN();
