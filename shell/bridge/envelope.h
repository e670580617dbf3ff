#pragma once
// The call envelope that the page's bridge script sends with every call.
// It is untrusted input: anything malformed is an error value.
//
//   {"cmd": "<command>", "args": <any JSON>, "frame": {"url": "<address>", "top": <bool>}}
//
// A raw byte payload travels beside the envelope and replaces "args".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/core/result.h"

namespace zarn::bridge {

// Bounds that keep a hostile page from making the parser work without end.
inline constexpr std::size_t kMaxEnvelopeBytes = 64 * 1024 * 1024;
inline constexpr int kMaxJsonDepth = 256;

struct Envelope {
    std::string command;
    nlohmann::json args;    // an object, or null when absent
    std::string frame_url;  // the address of the frame that sent the call
    bool from_top_frame = false;
};

Result<Envelope> parse_envelope(std::string_view text);

}  // namespace zarn::bridge
