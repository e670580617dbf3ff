#pragma once
// Admission of one bridge call: decides, before anything is dispatched,
// whether the command goes to the program, to a service, to the bridge's
// own channel-data fetch, or back to the page as a refusal.

#include <string>
#include <string_view>
#include <variant>

#include "shell/acl/check_access.h"
#include "shell/acl/page_origin.h"
#include "shell/acl/permission_table.h"

namespace zarn::acl {

// The bridge's internal command that hands channel data to the page; it is
// never checked against the table.
inline constexpr std::string_view kChannelDataCommand = "plugin:__zarn_channel|fetch";

// A command of the program's own command table (a bare name).
struct ProgramCommand {
    std::string name;
};

// The bridge's channel-data fetch.
struct ChannelData {};

// A service command the table admits, with the grants that admitted it.
struct ServiceCommand {
    std::string service;
    std::string command;
    GrantMatches grants;
};

// The page receives `message` as the rejection of its call.
struct Refused {
    std::string message;
};

using Admission = std::variant<ProgramCommand, ChannelData, ServiceCommand, Refused>;

// `command` is the whole command string the page sent. A service command is
// looked up by that string as its key; one without "|" after the service
// name matches no key and is refused like any other unknown key. Program
// commands are checked only when the table says they are gated, by their
// bare name.
Admission admit(const PermissionTable& table, std::string_view command, std::string_view window_label,
                std::string_view webview_label, const PageOrigin& origin);

}  // namespace zarn::acl
