// Bridge round trips in the program's own stack: the shell on the GTK
// backend, the page-library scripts, the permission table and the program's
// command handler. The page (fixtures/bench.js) awaits `greet` calls one at
// a time and hands its figures back through "__bench_report"; this prints
//   zarn-bench bridge: calls=<n> seconds=<s> rate=<calls per second>
// and exits. With the page's events mode (see event_cycles.h) it prints
//   zarn-bench events: calls=<n> event_median_us=<us> round_trip_median_us=<us>
// instead.
//   zarn_bench_bridge --url <page address> --cert <PEM file>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "desktop/src/lib/commands.h"
#include "desktop/src/lib/description.h"
#include "shell/acl/permission_table.h"
#include "shell/app/app_builder.h"
#include "shell/platform/gtk/gtk_backend.h"
#include "tests/support/test_description.h"

#include "bench/bridge/event_cycles.h"

#include "zarn_bench_bridge_grants.h"

namespace {

using namespace zarn;

// An empty string marks a flag that was not given, which is how parse_options spots a missing one.
struct Options {
    std::string url;
    std::string certificate_file;
};

bool parse_options(int argc, char** argv, Options& options) {
    // Arguments are read in pairs, and i + 1 < argc keeps argv[i + 1] inside the array. With
    // "--url A --cert", argc is 4, so the loop stops at i = 3 and the lone flag is ignored; the
    // empty certificate_file then makes the result false. A repeated flag keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--url") options.url = argv[i + 1];
        else if (flag == "--cert") options.certificate_file = argv[i + 1];
        else return false;
    }
    return !options.url.empty() && !options.certificate_file.empty();
}

// Builds the description main runs, or an error when the grants cannot be made. Starting from the
// test description, it replaces the page address, names, permissions and page scripts.
Result<app::AppDescription> bench_description(const std::string& url) {
    auto grants = bench::bridge_grants();
    if (!grants) return make_error("permission table: " + grants.error().message);
    app::AppDescription description = testing::make_test_description({.identifier = "to.zarn.bench.bridge",
                                                                      .bridge_object = testing::BridgeObject::Global,
                                                                      .main_window = testing::MainWindow::Added});
    // front() needs a window in the list, which is why MainWindow::Added is requested above. The
    // reference edits the description in place.
    app::WindowDefinition& main = description.config.windows.front();
    main.url = url;
    main.title = "Zarn bridge bench";
    description.package.name = "Zarn";
    description.permissions = std::make_shared<acl::PermissionTable>(std::move(grants).value());
    description.page_library_scripts = desktop::page_library_scripts();
    return description;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr, "usage: zarn_bench_bridge --url <page address> --cert <PEM file>\n");
        return 2;
    }
    std::ifstream file(options.certificate_file);
    std::stringstream pem;
    pem << file.rdbuf();

    auto description = bench_description(options.url);
    if (!description) {
        std::fprintf(stderr, "%s\n", description.error().message.c_str());
        return 1;
    }
    auto platform = platform::gtk::make_gtk_platform();
    app::AppBuilder builder;
    builder.enable_default_menu(false);
    builder.trust_certificate(pem.str(), "localhost");
    // The handler below captures cycles by reference, so it must outlive the running app. Being
    // declared before app, it is destroyed after it.
    bench::EventCycles cycles;
    // Order matters: cycle commands are taken first, since their timestamps should not include
    // other work, then everything except the report goes to the program's own dispatcher.
    builder.invoke_handler([&cycles](app::App& app, app::CommandCall& call) {
        if (cycles.handle(app, call)) return true;
        if (call.name != "__bench_report") return desktop::dispatch_command(app, call);
        const nlohmann::json* args = call.json_args();
        // Missing or non-object arguments become an empty object, because value() throws on other
        // JSON types. Such a report prints calls=0 seconds=0.0000 rate=0.0.
        const nlohmann::json figures = args && args->is_object() ? *args : nlohmann::json::object();
        if (figures.contains("error")) {
            std::fprintf(stderr, "zarn-bench error: %s\n", figures["error"].dump().c_str());
            call.reply.resolve(nullptr);
            app.exit(1);
            return true;
        }
        if (figures.value("mode", "") == "events") {
            // These figures come from the native clock in cycles, not from the page. The count
            // covers event cycles only, and a median without samples prints as 0.0.
            std::printf("zarn-bench events: calls=%zu event_median_us=%.1f round_trip_median_us=%.1f\n", cycles.count(),
                        cycles.event_median_us(), cycles.round_trip_median_us());
            // Output to a pipe is block buffered, so the flush hands the line to the reader before
            // shutdown starts.
            std::fflush(stdout);
            call.reply.resolve(nullptr);
            app.exit(0);
            return true;
        }
        std::printf("zarn-bench bridge: calls=%d seconds=%.4f rate=%.1f\n", figures.value("calls", 0),
                    figures.value("seconds", 0.0), figures.value("rate", 0.0));
        std::fflush(stdout);
        call.reply.resolve(nullptr);
        app.exit(0);
        return true;
    });
    auto app = builder.build(*platform, std::move(description).value());
    if (!app) {
        std::fprintf(stderr, "%s\n", app.error().message.c_str());
        return 1;
    }
    return (*app)->run({});
}
