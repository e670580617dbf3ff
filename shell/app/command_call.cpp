#include "shell/app/command_call.h"

namespace zarn::app {

namespace {
// Invalid UTF-8 in a value (possible from a raw payload turned into text)
// is replaced rather than thrown on.
std::string to_json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

void CommandReply::resolve(const nlohmann::json& value) {
    if (!channel_) return;
    auto channel = std::move(channel_);
    channel->resolve(to_json_text(value));
}

void CommandReply::reject_value(const nlohmann::json& value) {
    if (!channel_) return;
    auto channel = std::move(channel_);
    channel->reject(to_json_text(value));
}

}  // namespace zarn::app
