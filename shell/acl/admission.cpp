/*
 * Sorts a command string into one of four outcomes, splitting the name first and asking the
 * permission table only where the outcome depends on it.
 */
#include "shell/acl/admission.h"

#include <utility>

#include "shell/acl/command_key.h"
#include "shell/acl/refusal_texts.h"

namespace zarn::acl {

Admission admit(const PermissionTable& table, std::string_view command, std::string_view window_label,
                std::string_view webview_label, const PageOrigin& origin) {
    const std::optional<ServiceCommandName> service = split_service_command(command);
    if (!service) {
        if (table.program_commands_gated() && !table.check_access(command, window_label, webview_label, origin)) {
            return Refused{not_allowed_text(command)};
        }
        return ProgramCommand{std::string(command)};
    }
    // This string carries the service prefix too, so it has to be picked out before the lookup
    // below, which would otherwise decide it.
    if (command == kChannelDataCommand) {
        return ChannelData{};
    }
    // A well-formed service command string is its own key, so the lookup
    // needs no rebuilt string.
    std::optional<GrantMatches> grants = table.check_access(command, window_label, webview_label, origin);
    if (!grants) {
        return Refused{not_allowed_text(command)};
    }
    // The names are copied because the split result only views the caller's `command`.
    return ServiceCommand{std::string(service->service), std::string(service->command), std::move(*grants)};
}

}  // namespace zarn::acl
