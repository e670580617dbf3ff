#pragma once
// One page call on its way to a command: the name, the arguments (a JSON
// value or a raw byte payload), the calling window, the grants that admitted
// it and the reply channel. Every call is answered exactly once.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/acl/grant_matches.h"
#include "shell/platform/bridge_message.h"

namespace zarn::app {

class Window;

using CommandArgs = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

class CommandReply {
public:
    explicit CommandReply(std::unique_ptr<platform::BridgeReply> channel) : channel_(std::move(channel)) {}

    void resolve(const nlohmann::json& value);
    // Rejects with any JSON value; pages receive error messages as strings.
    void reject_value(const nlohmann::json& value);
    void reject(const std::string& message) { reject_value(nlohmann::json(message)); }
    bool answered() const { return !channel_; }

private:
    std::unique_ptr<platform::BridgeReply> channel_;
};

struct CommandCall {
    std::string name;  // the whole command string as the page sent it
    CommandArgs args;
    std::shared_ptr<Window> window;
    CommandReply reply;
    // The permission table's grants that admitted a service command; none
    // for the program's own commands. A command acting on another window
    // checks that window against them (see target_window.h).
    acl::GrantMatches grants{};

    bool has_bytes_payload() const { return std::holds_alternative<std::vector<std::uint8_t>>(args); }
    const nlohmann::json* json_args() const { return std::get_if<nlohmann::json>(&args); }
};

}  // namespace zarn::app
