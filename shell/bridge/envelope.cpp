/*
 * Turns one message from a page into an Envelope or an error value. The size is checked first,
 * then lone surrogate escapes are replaced, then the nesting depth is checked, and only then does
 * the JSON parser run, so it sees text of bounded size and depth. The fields are read last, and
 * the first one that does not fit ends the call.
 */
#include "shell/bridge/envelope.h"

#include "shell/core/json_surrogate_escapes.h"

namespace zarn::bridge {
namespace {

using nlohmann::json;

// nlohmann's parser recurses per nesting level; a cheap pre-scan refuses
// absurd depths before it runs. Brackets inside strings are skipped.
bool nesting_within(std::string_view text, int limit) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            // Skips the byte after the backslash, so that an escaped quote does not end the
            // string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            // With a limit of 256, the 257th bracket open at once is refused.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

Result<Envelope> parse_envelope(std::string_view raw_text) {
    if (raw_text.size() > kMaxEnvelopeBytes) return make_error("message too large");
    // Declared outside the branch because `text` may point into it until the parse is done.
    std::string repaired;
    std::string_view text = raw_text;
    if (text.find("\\u") != std::string_view::npos) {
        repaired = replace_lone_surrogate_escapes(text);
        text = repaired;
    }
    if (!nesting_within(text, kMaxJsonDepth)) return make_error("message nested too deeply");
    // The last argument turns exceptions off: a syntax error yields a discarded value instead.
    json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return make_error("message is not valid JSON");
    if (!document.is_object()) return make_error("message is not an object");

    Envelope envelope;
    auto cmd = document.find("cmd");
    if (cmd == document.end() || !cmd->is_string()) return make_error("message has no command");
    envelope.command = cmd->get<std::string>();

    auto args = document.find("args");
    // Only this member is moved from, so `frame` is still intact below. Without "args" the
    // envelope keeps its null value.
    if (args != document.end()) envelope.args = std::move(*args);

    auto frame = document.find("frame");
    if (frame == document.end() || !frame->is_object()) return make_error("message has no frame");
    auto url = frame->find("url");
    auto top = frame->find("top");
    if (url == frame->end() || !url->is_string() || top == frame->end() || !top->is_boolean())
        return make_error("message frame is malformed");
    envelope.frame_url = url->get<std::string>();
    envelope.from_top_frame = top->get<bool>();
    return envelope;
}

}  // namespace zarn::bridge
