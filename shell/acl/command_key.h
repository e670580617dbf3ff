#pragma once
// Command strings as the page bridge receives them. A service command is
// "plugin:" + service + "|" + command; anything else names a command of the
// program itself.

#include <optional>
#include <string>
#include <string_view>

namespace zarn::acl {

inline constexpr std::string_view kServicePrefix = "plugin:";

struct ServiceCommandName {
    std::string_view service;
    std::string_view command;
};

// Splits a service command at the first "|" after the prefix. Returns
// nothing for a program command (no "plugin:" prefix). A service command
// without "|" gives the whole rest as the service and an empty command name;
// such a string is never a key of the permission table.
std::optional<ServiceCommandName> split_service_command(std::string_view command);

// "plugin:" + service + "|" + command.
std::string command_key(std::string_view service, std::string_view command);

}  // namespace zarn::acl
