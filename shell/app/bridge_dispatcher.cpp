#include "shell/app/bridge_dispatcher.h"

#include "shell/app/app.h"
#include "shell/bridge/envelope.h"

namespace zarn::app {
namespace {

constexpr std::string_view kServicePrefix = "plugin:";

std::string not_allowed(const std::string& command) { return "Command " + command + " not allowed by ACL"; }

}  // namespace

void BridgeDispatcher::dispatch(const std::string& window_label, platform::BridgeMessage message,
                                std::unique_ptr<platform::BridgeReply> reply,
                                const CommandHandler& program_commands) {
    CommandReply answer(std::move(reply));
    auto envelope = bridge::parse_envelope(message.envelope);
    if (!envelope) return answer.reject("invalid bridge message: " + envelope.error().message);
    auto window = app_.get_window(window_label);
    if (!window) return answer.reject("window " + window_label + " not found");
    const std::string& command = envelope->command;

    // A frame inside the page never borrows the page's grants.
    if (!envelope->from_top_frame) return answer.reject(not_allowed(command));

    CommandCall call{command, std::move(envelope->args), window, std::move(answer)};
    if (message.payload) call.args = std::move(*message.payload);

    if (command.starts_with(kServicePrefix)) {
        return call.reply.reject(not_allowed(command));
    }
    if (!program_commands || !program_commands(app_, call)) {
        call.reply.reject("Command " + command + " not found");
    }
}

}  // namespace zarn::app
