#pragma once
// Runs one page in the real engine: an application on the GTK backend with
// one window "main" at `page_url`, the program's page-library scripts, a
// permission table generated for the test's hosted origin, and the program's
// command handler widened by two test-only commands:
//   "__test_report"  the page hands over its report; the session then ends;
//   "__test_payload" answers {length, fnv1a} of a raw byte payload, so the
//                    page can tell whether its bytes arrived intact;
//   "__test_progress" prints its argument on standard error, so a run that
//                    stalls shows how far the page got.
// The session ends when the page reports or after `limit_seconds`.
// Tests of other page scripts may add services, a page-load hook and
// commands of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/app/hooks.h"
#include "shell/app/service.h"
#include "shell/core/result.h"

namespace zarn::pagetest {

struct PageSessionSettings {
    std::string page_url;
    std::string certificate_pem;  // trusted for "localhost"
    unsigned limit_seconds = 420;
    // Optional: services to add; a hook that sees each page load after the
    // session has recorded it; commands tried before the session's own.
    std::function<std::vector<std::unique_ptr<app::Service>>()> make_services{};
    app::PageLoadHook page_load{};
    app::CommandHandler commands{};
    // Serve the program's own local pages under zarn://localhost/.
    bool program_pages = false;
};

struct PageSessionResult {
    bool reported = false;
    nlohmann::json report;                 // what the page sent, when it did
    std::vector<std::string> loaded_urls;  // every finished page load, in order
    int exit_code = 0;
};

Result<PageSessionResult> run_page_session(const PageSessionSettings& settings);

// The PEM text of the test server's certificate, or an error naming the file.
Result<std::string> read_certificate(const std::string& path);

// What every page test's command line gives (GoogleTest's own flags are
// taken out first): "--cert <PEM file>", required, whose text is read here,
// and the optional "--limit <seconds>", "--opener <program>" and
// "--report <file>".
struct PageTestOptions {
    std::string certificate_pem;
    std::optional<unsigned> limit_seconds;
    std::string opener;
    std::string report_file;
};

Result<PageTestOptions> read_page_test_options(int argc, char** argv);

// The session of a page test's main: runs it and says on standard error how
// it ended; when it could not run, says why and gives null.
std::shared_ptr<const PageSessionResult> run_page_test_session(const PageSessionSettings& settings);

// 32-bit FNV-1a, as "__test_payload" reports it.
std::uint32_t fnv1a(std::span<const std::uint8_t> bytes);

}  // namespace zarn::pagetest
