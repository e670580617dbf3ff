/*
 * Answers two page commands: dispatch_command picks the handler by exact name, and the handler
 * settles the reply on each of its paths, with a value or a rejection.
 */
#include "desktop/src/lib/commands.h"

#include <string>

#include "shell/app/command_args.h"

namespace zarn::desktop {
namespace {

constexpr const char* kReloadScript = "window.location.reload();";

void greet(app::CommandCall& call) {
    auto name = app::required_string_argument(call, "greet", "name");
    if (!name) return call.reply.reject(name.error().message);
    call.reply.resolve("Hello, " + *name + "! You've been greeted from " + kNativeLanguage + "!");
}

void reload_webview(app::CommandCall& call) {
    if (!call.window) return call.reply.reject("the current web view is not the web view of a window");
    if (auto ok = call.window->evaluate_script(kReloadScript); !ok)
        return call.reply.reject("Failed to reload webview: " + ok.error().message);
    call.reply.resolve(nullptr);
}

}  // namespace

bool dispatch_command(app::App& /*app*/, app::CommandCall& call) {
    if (call.name == "greet") greet(call);
    else if (call.name == "reload_webview") reload_webview(call);
    else return false;
    // True means the call was taken, not that it succeeded: a greet rejected for its missing name
    // also ends here.
    return true;
}

}  // namespace zarn::desktop
