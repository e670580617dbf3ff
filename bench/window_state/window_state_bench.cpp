// Cost of saving the window state: one save_states(63) of a single window
// on the fake backend, with the capture, the serialization, the write to a
// temporary file, its fsync, the rename and the directory's fsync, into a
// temporary directory on the machine's disk. The parts are timed alone too.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "services/window_state/file/state_file_format.h"
#include "services/window_state/window_state_service.h"
#include "shell/app/app_builder.h"
#include "shell/core/file_io.h"
#include "shell/platform/fake/fake_platform.h"

namespace {

using namespace zarn;

// A fresh directory for one benchmark, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zarn-bench-window-state-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            std::cerr << "mkdtemp failed for " << pattern << "\n";
            std::exit(1);
        }
        path_ = name.data();
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const services::WindowSnapshot kMain{2560, 1600, 120, 80, 100, 60, false, true, true, false};

// Runs the app on the fake backend with one window and times the save from
// inside the event loop, where the program saves.
void BM_SaveStatesOneWindow(benchmark::State& state) {
    ScratchDir dir;
    platform::FakePlatform platform;
    const std::string config_home = dir.path();
    app::AppDescription description;
    description.config.identifier = "to.zarn.desktop";
    app::WindowDefinition main;
    main.width = 1280;
    main.height = 800;
    description.config.windows = {main};
    auto service = std::make_unique<services::WindowStateService>();
    services::WindowStateService* window_state = service.get();
    app::AppBuilder builder;
    // Only $XDG_CONFIG_HOME is known: the state file goes under it.
    builder.enable_default_menu(false)
        .directory_environment({[&](const std::string& name) -> std::optional<std::string> {
                                    if (name == "XDG_CONFIG_HOME") return config_home;
                                    return std::nullopt;
                                },
                                [](const std::string&) -> std::optional<std::string> { return std::nullopt; }})
        .add_service(std::move(service));
    auto app = builder.build(platform, std::move(description));
    if (!app) {
        state.SkipWithError(app.error().message.c_str());
        return;
    }
    (void)(*app)->run([&](app::App&, const app::RunEvent& event) {
        if (!std::holds_alternative<app::ReadyEvent>(event)) return;
        platform.post([&] {
            for (auto _ : state) {
                if (auto saved = window_state->save_states(services::SnapshotAspects::all()); !saved) {
                    state.SkipWithError(saved.error().message.c_str());
                    break;
                }
            }
        });
    });
}
BENCHMARK(BM_SaveStatesOneWindow)->Unit(benchmark::kMicrosecond);

void BM_ReplaceFileAtomically(benchmark::State& state) {
    ScratchDir dir;
    const std::string path = dir.path() + "/.window-state.json";
    const std::string content = services::write_state_file({{"main", kMain}});
    for (auto _ : state) {
        if (auto written = replace_file_atomically(path, content); !written) {
            state.SkipWithError(written.error().message.c_str());
            break;
        }
    }
}
BENCHMARK(BM_ReplaceFileAtomically)->Unit(benchmark::kMicrosecond);

void BM_WriteStateFile(benchmark::State& state) {
    const services::SnapshotRecords records = {{"main", kMain}};
    for (auto _ : state) benchmark::DoNotOptimize(services::write_state_file(records));
}
BENCHMARK(BM_WriteStateFile);

void BM_ParseStateFile(benchmark::State& state) {
    const std::string text = services::write_state_file({{"main", kMain}});
    for (auto _ : state) benchmark::DoNotOptimize(services::parse_state_file(text));
}
BENCHMARK(BM_ParseStateFile);

}  // namespace

BENCHMARK_MAIN();
