/*
 * Splits and joins service command strings; the split parts are views, so the caller's string must
 * outlive them.
 */
#include "shell/acl/command_key.h"

namespace zarn::acl {

std::optional<ServiceCommandName> split_service_command(std::string_view command) {
    if (!command.starts_with(kServicePrefix)) {
        return std::nullopt;
    }
    const std::string_view rest = command.substr(kServicePrefix.size());
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos) {
        return ServiceCommandName{rest, {}};
    }
    // Only the first bar separates: "plugin:a|b|c" gives service "a" and command "b|c".
    return ServiceCommandName{rest.substr(0, bar), rest.substr(bar + 1)};
}

std::string command_key(std::string_view service, std::string_view command) {
    std::string key;
    key.reserve(kServicePrefix.size() + service.size() + 1 + command.size());
    key.append(kServicePrefix).append(service).append("|").append(command);
    return key;
}

}  // namespace zarn::acl
