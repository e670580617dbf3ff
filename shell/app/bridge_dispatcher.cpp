/*
 * Answers messages sent by pages. A message is parsed, tied to an open window, matched with the
 * origin of its frame and put to the permission table before a service or the program sees it. A
 * failed check rejects the call and ends the dispatch. The reply travels inside the CommandCall,
 * so the chosen handler answers through it.
 */
#include "shell/app/bridge_dispatcher.h"

#include "shell/acl/admission.h"
#include "shell/acl/refusal_texts.h"
#include "shell/app/app.h"
#include "shell/app/window.h"
#include "shell/bridge/envelope.h"

namespace zarn::app {

// If the local base cannot be made, origins_ stays empty and dispatch refuses every call that
// reaches its permission check.
BridgeDispatcher::BridgeDispatcher(BridgeTargets targets) : targets_(std::move(targets)) {
    auto base = acl::LocalPageBase::create(kLocalBaseUrl, kLocalBaseUrl, {kLocalScheme});
    if (base) origins_.emplace(std::move(base).value());
}

void BridgeDispatcher::dispatch(const std::string& window_label, platform::BridgeMessage message,
                                std::unique_ptr<platform::BridgeReply> reply) {
    // Wrapped before parsing, so that even an unreadable envelope gets an answer.
    CommandReply answer(std::move(reply));
    auto envelope = bridge::parse_envelope(message.envelope);
    if (!envelope) return answer.reject("invalid bridge message: " + envelope.error().message);
    auto window = targets_.find_window(window_label);
    if (!window) return answer.reject("window " + window_label + " not found");
    const std::string command = envelope->command;

    // A frame inside the page never borrows the page's grants: only the top
    // frame of a window may call at all.
    const auto& table = targets_.permissions;
    if (!envelope->from_top_frame || !table || !origins_) return answer.reject(acl::not_allowed_text(command));

    const acl::PageOrigin& origin = origins_->origin_for(envelope->frame_url);
    // One web view per window: the web view carries the window's label.
    acl::Admission admission = acl::admit(*table, command, window_label, window_label, origin);

    // `answer` is moved from here on, so later rejections must go through call.reply.
    CommandCall call{command, std::move(envelope->args), window, std::move(answer)};
    // A payload sent beside the envelope replaces the arguments parsed from it.
    if (message.payload) call.args = std::move(*message.payload);

    if (auto* refused = std::get_if<acl::Refused>(&admission)) {
        call.reply.reject(refused->message);
    } else if (std::holds_alternative<acl::ChannelData>(admission)) {
        // No command of this shell streams data through channels yet.
        call.reply.reject("no channel data is pending");
    } else if (auto* service_call = std::get_if<acl::ServiceCommand>(&admission)) {
        call.grants = service_call->grants;
        // Nothing means no such service and false an unknown command; on true the service owns the
        // answer, so none is sent here.
        const auto known = targets_.run_service_command(service_call->service, service_call->command, call);
        if (!known) call.reply.reject(acl::service_not_found_text(service_call->service));
        else if (!*known) call.reply.reject(acl::command_not_found_text(service_call->command));
    } else if (!targets_.run_program_command(call)) {
        call.reply.reject(acl::command_not_found_text(command));
    }
}

}  // namespace zarn::app
