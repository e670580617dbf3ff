#pragma once
// Turns one page-bridge message into one answered command: parse the
// envelope, work out the page origin, admit or refuse, dispatch to a service
// or to the program's command handler. Every call is answered exactly once.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/acl/page_origin_cache.h"
#include "shell/app/command_call.h"
#include "shell/platform/bridge_message.h"

namespace zarn::acl {
class PermissionTable;
}

namespace zarn::app {

class Window;

// What the dispatcher needs of the application, and nothing more: the
// window a message came from, the permission table, and who answers an
// admitted call. Each function is called on the main thread, during a
// dispatch.
struct BridgeTargets {
    // The open window labelled `label`; null when there is none.
    std::function<std::shared_ptr<Window>(std::string_view label)> find_window;
    // Null when the application has none: every call is then refused.
    std::shared_ptr<const acl::PermissionTable> permissions;
    // Hands `command` to the service called `service`. Nothing when no
    // service has that name; otherwise whether the service knew the
    // command (and then has answered or will answer it).
    std::function<std::optional<bool>(std::string_view service, std::string_view command, CommandCall& call)>
        run_service_command;
    // Hands a call addressed to no service to the program's commands;
    // whether they knew it.
    std::function<bool(CommandCall& call)> run_program_command;
};

class BridgeDispatcher {
public:
    explicit BridgeDispatcher(BridgeTargets targets);

    void dispatch(const std::string& window_label, platform::BridgeMessage message,
                  std::unique_ptr<platform::BridgeReply> reply);

private:
    BridgeTargets targets_;
    // Main thread only: App::handle_bridge_message checks the thread before
    // every dispatch.
    std::optional<acl::PageOriginCache> origins_;
};

}  // namespace zarn::app
