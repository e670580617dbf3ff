#pragma once
// Turns one page-bridge message into one answered command: parse the
// envelope, work out the page origin, admit or refuse, dispatch to a service
// or to the program's command handler. Every call is answered exactly once.

#include <memory>
#include <optional>
#include <string>

#include "shell/acl/page_origin_cache.h"
#include "shell/app/hooks.h"
#include "shell/platform/bridge_message.h"

namespace zarn::app {

class App;

class BridgeDispatcher {
public:
    explicit BridgeDispatcher(App& app);

    void dispatch(const std::string& window_label, platform::BridgeMessage message,
                  std::unique_ptr<platform::BridgeReply> reply, const CommandHandler& program_commands);

private:
    App& app_;
    // Main thread only: App::handle_bridge_message checks the thread before
    // every dispatch.
    std::optional<acl::PageOriginCache> origins_;
};

}  // namespace zarn::app
