// The service's page commands. They run on the main thread (this shell
// has no worker pool), so the cache lock a save or restore takes is never
// held while waiting for the main thread to answer a window query.

#include "services/window_state/window_state_service.h"
#include "shell/app/app.h"
#include "shell/app/command_args.h"

namespace zarn::services {
namespace {

// The `flags` argument as aspects: absent or null means the configured
// ones; a value above 63 is refused before anything else is done.
Result<SnapshotAspects> flags_argument(const app::CommandCall& call, std::string_view command,
                                       SnapshotAspects configured) {
    auto flags = app::optional_u32_arg(call, command, "flags");
    if (!flags) return std::move(flags).error();
    if (!*flags) return configured;
    return SnapshotAspects::from_bits(**flags);
}

void answer(app::CommandCall& call, const Result<void>& result) {
    if (!result) return call.reply.reject(result.error().message);
    call.reply.resolve(nullptr);
}

}  // namespace

bool WindowStateService::handle_command(app::App& app, std::string_view command, app::CommandCall& call) {
    if (command == "filename") call.reply.resolve(settings_.file_name);
    else if (command == "save_window_state") save_window_state_command(call);
    else if (command == "restore_state") restore_state_command(app, call);
    else return false;
    return true;
}

void WindowStateService::save_window_state_command(app::CommandCall& call) {
    auto aspects = flags_argument(call, "save_window_state", settings_.aspects);
    if (!aspects) return call.reply.reject(aspects.error().message);
    answer(call, save_states(*aspects));
}

void WindowStateService::restore_state_command(app::App& app, app::CommandCall& call) {
    auto label = app::required_string_arg(call, "restore_state", "label");
    if (!label) return call.reply.reject(label.error().message);
    auto aspects = flags_argument(call, "restore_state", settings_.aspects);
    if (!aspects) return call.reply.reject(aspects.error().message);
    std::shared_ptr<app::Window> window = app.get_window(*label);
    if (!window) return call.reply.reject("Couldn't find window with label: " + *label);
    answer(call, restore_window(*window, *aspects));
}

}  // namespace zarn::services
