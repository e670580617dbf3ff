#pragma once
// One page-bridge message as a backend hands it to the core, and the
// channel through which the core answers it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarn::platform {

struct BridgeMessage {
    // The call envelope as the page's bridge script serialized it (JSON text,
    // untrusted): command, arguments, and the sending frame's own address.
    std::string envelope;
    // A raw byte payload (Uint8Array or ArrayBuffer arguments), if any.
    std::optional<std::vector<std::uint8_t>> payload;
};

// Answers one bridge call. Exactly one of resolve/reject takes effect; an
// implementation answers with an error if it is destroyed unanswered, so a
// page's promise never hangs.
class BridgeReply {
public:
    virtual ~BridgeReply() = default;
    virtual void resolve(std::string json_value) = 0;
    virtual void reject(std::string json_value) = 0;
};

}  // namespace zarn::platform
