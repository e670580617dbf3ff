/*
 * Drives one page through a real application and collects what it sends back. run_page_session
 * assembles a description, registers a load hook and a command handler on the builder, then builds
 * the app and runs it until a command or the Watchdog calls exit. Both hooks write into one local
 * PageSessionResult by reference, so the app must not outlive that call. Setup failures come back
 * as an error, whereas a page that stays silent still gives a result, with reported false.
 */
#include "tests/page/bridge/page_session.h"

#include <glib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "desktop/src/lib/commands.h"
#include "desktop/src/lib/description.h"
#include "shell/acl/permission_table.h"
#include "shell/app/app_builder.h"
#include "shell/platform/gtk/gtk_backend.h"
#include "zarn_desktop_pages.h"

#include "tests/support/test_description.h"
#include "zarn_pagetest_grants.h"

namespace zarn::pagetest {
namespace {

// Lets a caller tell a timeout (3) from a session the page ended itself (0).
constexpr int kTimedOutExitCode = 3;

// Ends the loop if the page never reports, so a hung page fails the test
// instead of hanging it. The source is removed when the guard goes.
class Watchdog {
public:
    Watchdog(app::App& app, unsigned seconds)
        : app_(app), source_(g_timeout_add_seconds(seconds, &Watchdog::fire, this)) {}
    ~Watchdog() {
        if (source_ != 0) g_source_remove(source_);
    }
    // GLib holds this object's address, and a copy would remove the same source a second time.
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    // noexcept because GLib's C main loop calls this, and no exception may unwind through C
    // frames.
    static gboolean fire(gpointer self) noexcept {
        auto* watchdog = static_cast<Watchdog*>(self);
        // Returning G_SOURCE_REMOVE already destroys the source, so the id is cleared; otherwise
        // the destructor would ask GLib to remove an id that no longer exists.
        watchdog->source_ = 0;
        watchdog->app_.exit(kTimedOutExitCode);
        return G_SOURCE_REMOVE;
    }

    app::App& app_;
    guint source_;
};

Result<app::AppDescription> test_description(const std::string& page_url, bool program_pages) {
    auto grants = permission_grants();
    if (!grants) return make_error("permission table: " + grants.error().message);

    app::AppDescription description = testing::make_test_description({.identifier = "to.zarn.pagetest.bridge",
                                                                      .bridge_object = testing::BridgeObject::Global,
                                                                      .main_window = testing::MainWindow::Added});
    app::WindowDefinition& main = description.config.windows.front();
    main.url = page_url;
    main.title = "Zarn bridge test";
    main.width = 800;
    main.height = 600;
    description.package.name = "Zarn";
    description.permissions = std::make_shared<acl::PermissionTable>(std::move(grants).value());
    description.page_library_scripts = desktop::page_library_scripts();
    // Only the address is stored, so the pages must outlive the app built from this description.
    if (program_pages) description.pages = &desktop::local_pages();
    return description;
}

// get_if gives null when the arguments are anything but bytes, and the call is then rejected. An
// empty payload is accepted and answers length 0 with fnv1a 2166136261, the hash's starting value.
void answer_payload(app::CommandCall& call) {
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&call.args);
    if (!bytes) return call.reply.reject("__test_payload expects a bytes payload");
    call.reply.resolve({{"length", bytes->size()}, {"fnv1a", fnv1a(*bytes)}});
}

}  // namespace

Result<std::string> read_certificate(const std::string& path) {
    std::ifstream file(path);
    std::stringstream pem;
    pem << file.rdbuf();
    // A file that cannot be opened leaves the stream failed; one that opens but holds nothing is
    // caught by the empty text.
    if (!file || pem.str().empty()) return make_error("cannot read the certificate " + path);
    return pem.str();
}

Result<PageTestOptions> read_page_test_options(int argc, char** argv) {
    PageTestOptions options;
    std::string certificate_file;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        // The digit check on --limit keeps std::stoul from throwing on text such as "5m", which
        // falls through to the unknown option error instead. Without the flag limit_seconds stays
        // unset, and the caller picks its own default.
        if (flag == "--cert") certificate_file = value;
        else if (flag == "--opener") options.opener = value;
        else if (flag == "--report") options.report_file = value;
        else if (flag == "--limit" && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
            options.limit_seconds = static_cast<unsigned>(std::stoul(value));
        else return make_error("unknown option " + flag + " " + value);
    }
    if (certificate_file.empty()) return make_error("no --cert <PEM file> given");
    auto pem = read_certificate(certificate_file);
    if (!pem) return std::move(pem).error();
    options.certificate_pem = std::move(pem).value();
    return options;
}

std::shared_ptr<const PageSessionResult> run_page_test_session(const PageSessionSettings& settings) {
    auto session = run_page_session(settings);
    if (!session) {
        std::fprintf(stderr, "the page session did not run: %s\n", session.error().message.c_str());
        return nullptr;
    }
    // Shared and const so that test bodies registered after the session can all hold this one
    // result.
    auto result = std::make_shared<const PageSessionResult>(std::move(session).value());
    std::fprintf(stderr, "page session ended with exit code %d%s\n", result->exit_code,
                 result->reported ? "" : " without a report");
    return result;
}

std::uint32_t fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;
    // The XOR comes before the multiplication, which separates FNV-1a from FNV-1, and the unsigned
    // product wraps modulo 2^32. The single byte 0x61 gives 0xE40C292C.
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

Result<PageSessionResult> run_page_session(const PageSessionSettings& settings) {
    auto description = test_description(settings.page_url, settings.program_pages);
    if (!description) return std::move(description).error();

    PageSessionResult result;
    std::unique_ptr<platform::Platform> platform = platform::gtk::make_gtk_platform();
    app::AppBuilder builder;
    builder.trust_certificate(settings.certificate_pem, "localhost");
    if (settings.make_services) {
        for (auto& service : settings.make_services()) builder.add_service(std::move(service));
    }
    builder.on_page_load([&result, &settings](app::Window& window, const platform::PageLoad& load) {
        // Only finished loads are stored, but the caller's hook below receives the other stages
        // too.
        if (load.stage == platform::PageLoadStage::Finished) result.loaded_urls.push_back(load.url);
        if (settings.page_load) settings.page_load(window, load);
    });
    // Taken before the build, so progress times include startup. The clock counts microseconds:
    // 2500000 elapsed prints as 2.5 s.
    const gint64 started = g_get_monotonic_time();
    builder.invoke_handler([&result, &settings, started](app::App& app, app::CommandCall& call) {
        // The caller's handler goes first and can take over even the test commands below;
        // returning false passes the call on. Names that nothing here claims reach the program's
        // own dispatcher.
        if (settings.commands && settings.commands(app, call)) return true;
        if (call.name == "__test_payload") {
            answer_payload(call);
            return true;
        }
        if (call.name == "__test_progress") {
            const nlohmann::json* step = call.json_args();
            const double seconds = static_cast<double>(g_get_monotonic_time() - started) / 1e6;
            std::fprintf(stderr, "page at %.1f s: %s\n", seconds, step ? step->dump().c_str() : "(bytes)");
            call.reply.resolve(nullptr);
            return true;
        }
        if (call.name == "__test_report") {
            const nlohmann::json* report = call.json_args();
            // A report sent as raw bytes has no JSON arguments, so reported stays false although
            // the session still ends with code 0. Check reported, not the exit code, to learn
            // whether a report arrived.
            result.reported = report != nullptr;
            if (report) result.report = *report;
            call.reply.resolve(nullptr);
            app.exit(0);
            return true;
        }
        return desktop::dispatch_command(app, call);
    });

    auto app = builder.build(*platform, std::move(description).value());
    if (!app) return make_error("build: " + app.error().message);
    // Declared after app, so it is destroyed first and the timer is gone before the App it refers
    // to.
    Watchdog watchdog(**app, settings.limit_seconds);
    result.exit_code = (*app)->run({});
    return result;
}

}  // namespace zarn::pagetest
