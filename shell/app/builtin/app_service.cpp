/*
 * Answers commands with facts from App::description(): the package name, the version as text and
 * the configured identifier, plus the kShellVersion constant and a null bundle type. An unknown
 * command returns false with the reply untouched.
 */
#include "shell/app/builtin/app_service.h"

#include "shell/app/app.h"

namespace zarn::app {

bool AppService::handle_command(App& app, std::string_view command, CommandCall& call) {
    const auto& description = app.description();
    if (command == "name") call.reply.resolve(description.package.name);
    else if (command == "version") call.reply.resolve(description.package.version.to_string());
    else if (command == "identifier") call.reply.resolve(description.config.identifier);
    else if (command == "shell_version") call.reply.resolve(kShellVersion);
    else if (command == "bundle_type") call.reply.resolve(nullptr);
    else return false;
    return true;
}

}  // namespace zarn::app
