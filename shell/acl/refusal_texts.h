#pragma once
// The texts a page receives when the bridge turns a call away. The
// permission check and the dispatcher share them so the words stay the same.

#include <string>
#include <string_view>

namespace zarn::acl {

// The permission table refused the call; `command` is the whole command
// string the page sent ("plugin:window|set_title").
std::string not_allowed_text(std::string_view command);

// The table admitted the call for the calling window, but its grants do not
// cover the window `label` that the call acts on.
std::string not_allowed_for_window_text(std::string_view command, std::string_view label);

// An admitted service command named a service that is not registered.
std::string service_not_found_text(std::string_view service);

// The service (or the program's command table) has no command of this name;
// for a service command the name is the command alone, without the service.
std::string command_not_found_text(std::string_view name);

}  // namespace zarn::acl
