/*
 * Handles close by reading the id and handing it to the application's resource table.
 */
#include "shell/app/builtin/resources_service.h"

#include "shell/app/app.h"
#include "shell/app/command_args.h"

namespace zarn::app {

bool ResourcesService::handle_command(App& app, std::string_view command, CommandCall& call) {
    if (command != "close") return false;
    auto rid = required_u32_arg(call, command, "rid");
    // A bad rid becomes a failed close, so both kinds of failure share the reject below.
    auto closed = rid ? app.resources().close(*rid) : Result<void>(rid.error());
    if (closed) call.reply.resolve(nullptr);
    else call.reply.reject(closed.error().message);
    return true;
}

}  // namespace zarn::app
