#include "services/opener/opener_service.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "services/opener/detached_process.h"
#include "services/opener/new_window_rule.h"
#include "services/opener/open_scope.h"
#include "services/opener/program_choice.h"
#include "services/opener/program_search.h"
#include "shell/app/app.h"
#include "shell/app/command_args.h"

#include "zarn_opener_scripts.h"

namespace zarn::services {

using opener::LaunchPlan;
using opener::OpenScope;
using opener::Program;

// What an open request needs off the main thread, fixed at set-up and only
// read afterwards.
struct OpenerService::Launcher {
    OpenScope scope;
    std::string desktop_opener;
    std::vector<std::string> search_path;

    // How a start ended when it did not fail.
    enum class Launch {
        Started,
        // The desktop's opener is not installed: the platform's own
        // default-handler launch has to stand in, on the main thread.
        NeedsPlatformHandler,
    };

    // The scope test, then the detached start. Runs on the task runner.
    Result<Launch> open(const std::string& address, std::optional<Program> program) const {
        if (auto allowed = scope.check(address); !allowed) return std::move(allowed).error();
        return start(address, program);
    }

    Result<Launch> start(const std::string& address, std::optional<Program> program) const {
        const LaunchPlan plan = opener::launch_plan(program, desktop_opener);
        Result<std::string> executable =
            make_error(std::make_error_code(std::errc::no_such_file_or_directory).message());
        for (const auto& name : plan.executables) {
            executable = opener::find_program(name, search_path);
            if (executable) break;
        }
        // A desktop opener named by a path is missing when nothing is there;
        // one that is there but cannot run is a failure to tell.
        const bool missing = !executable || ::access(executable->c_str(), F_OK) != 0;
        if (missing && plan.default_handler) return Launch::NeedsPlatformHandler;
        if (!executable) return io_error(executable.error().message);
        std::vector<std::string> argv{executable.value()};
        argv.insert(argv.end(), plan.leading_arguments.begin(), plan.leading_arguments.end());
        argv.push_back(address);
        if (auto started = opener::start_detached(argv); !started) return io_error(started.error().message);
        return Launch::Started;
    }

    // Finishes what the task runner started: hands the address to the
    // platform's default handler when the opener was missing. Main thread.
    static Result<void> finish(platform::Platform& platform, const std::string& address,
                               const Result<Launch>& launched) {
        if (!launched) return launched.error();
        if (*launched == Launch::Started) return success();
        if (auto opened = platform.launch_default_handler(address); !opened) return io_error(opened.error().message);
        return success();
    }

    static Error io_error(const std::string& reason) { return make_error("Scoped shell IO error: " + reason); }
};

namespace {

constexpr const char* kOpen = "open";

// Where the outcome of an open that no page asked for goes: nobody waits
// for it, so a refusal or a failed start is only told on standard error
// (without the address, which is the user's business).
class UnattendedReply : public platform::BridgeReply {
public:
    explicit UnattendedReply(std::string what) : what_(std::move(what)) {}
    void resolve(std::string /*json_value*/) override {}
    void reject(std::string json_value) override {
        const auto message = nlohmann::json::parse(json_value, nullptr, false);
        const std::string text = message.is_string() ? message.get<std::string>() : json_value;
        std::fprintf(stderr, "zarn: %s was not opened: %s\n", what_.c_str(), text.c_str());
    }

private:
    std::string what_;
};

}  // namespace

OpenerService::OpenerService(std::string desktop_opener, std::vector<std::string> search_path,
                             std::string_view hosted_origin)
    : desktop_opener_(std::move(desktop_opener)),
      search_path_(std::move(search_path)),
      requesting_origins_(hosted_origin) {}

OpenerService::OpenerService(std::string desktop_opener, std::string_view hosted_origin)
    : OpenerService(std::move(desktop_opener), opener::search_path_from(std::getenv("PATH")), hosted_origin) {}

OpenerService::~OpenerService() = default;

Result<void> OpenerService::setup(app::App& /*app*/, const std::string& settings) {
    auto scope = OpenScope::from_settings(settings);
    if (!scope) return std::move(scope).error();
    launcher_ = std::make_shared<const Launcher>(Launcher{std::move(scope).value(), desktop_opener_, search_path_});
    return success();
}

std::vector<std::string> OpenerService::page_scripts() const {
    return {std::string(opener::scripts::blank_target_links())};
}

bool OpenerService::handle_command(app::App& app, std::string_view command, app::CommandCall& call) {
    if (command == kOpen) {
        open(app, call);
    } else if (command == "execute" || command == "spawn") {
        call.reply.reject("program not allowed on the configured shell scope: this program starts no programs");
    } else if (command == "stdin_write" || command == "kill") {
        call.reply.reject("no child process: this program starts no programs");
    } else {
        return false;
    }
    return true;
}

void OpenerService::open(app::App& app, app::CommandCall& call) {
    auto path = app::required_string_arg(call, kOpen, "path", "a borrowed string");
    if (!path) return call.reply.reject(path.error().message);
    auto with = app::optional_string_arg(call, kOpen, "with");
    if (!with) return call.reply.reject(with.error().message);
    std::optional<Program> program;
    if (*with) {
        auto named = opener::program_named(**with);
        if (!named) return call.reply.reject(app::invalid_args_text("with", kOpen, named.error().message));
        program = *named;
    }
    if (!launcher_) return call.reply.reject("the link-opening service is not set up");

    // The reply goes back to the main thread with the outcome; shared only
    // because tasks must be copyable.
    auto reply = std::make_shared<app::CommandReply>(std::move(call.reply));
    platform::Platform& platform = app.platform();
    runner_.submit([launcher = launcher_, address = std::move(path).value(), program, reply, &platform] {
        auto launched = launcher->open(address, program);
        platform.post([reply, address, launched = std::move(launched), &platform] {
            if (auto opened = Launcher::finish(platform, address, launched)) reply->resolve(nullptr);
            else reply->reject(opened.error().message);
        });
    });
}

bool OpenerService::on_new_window_request(app::App& app, app::Window& /*window*/,
                                          const platform::NewWindowRequest& request) {
    if (!launcher_) return false;
    const auto origin = requesting_origins_.origin_of(request.page_url);
    const auto pattern =
        launcher_->scope.check(request.url) ? opener::OpenPatternMatch::Passes : opener::OpenPatternMatch::Fails;
    if (!opener::may_open_new_window(request.frame, origin, pattern)) return false;
    // No page waits for this start: a failure can only be told on standard
    // error (without the address, which is the user's business).
    platform::Platform& platform = app.platform();
    runner_.submit([launcher = launcher_, url = request.url, &platform] {
        auto launched = launcher->start(url, std::nullopt);
        platform.post([url, launched = std::move(launched), &platform] {
            if (auto opened = Launcher::finish(platform, url, launched); !opened)
                std::fprintf(stderr, "zarn: a new-window address was not opened: %s\n", opened.error().message.c_str());
        });
    });
    return true;
}

bool OpenerService::on_open_link_externally(app::App& app, app::Window& window, const std::string& url) {
    app::CommandCall call{std::string("plugin:shell|") + kOpen, nlohmann::json{{"path", url}},
                          app.get_window(window.label()),
                          app::CommandReply(std::make_unique<UnattendedReply>("a link from the context menu"))};
    return handle_command(app, kOpen, call);
}

}  // namespace zarn::services
