#include "shell/bridge/envelope.h"

#include <optional>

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
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The code unit of a "\uXXXX" escape at `at`, if there is one.
std::optional<unsigned> escape_at(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!is_hex(text[i])) return std::nullopt;
        const char c = text[i];
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
}

// Script strings may hold lone surrogates, which JSON.stringify writes as
// escapes and strict JSON readers refuse. Like any conversion of a script
// string to Unicode text, they become U+FFFD.
std::string replace_lone_surrogates(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != 'u') {
            out.append(text.substr(i, 2));  // another escape: copy it whole
            ++i;
            continue;
        }
        auto unit = escape_at(text, i);
        if (!unit || *unit < 0xD800 || *unit > 0xDFFF) {
            out += text[i];
            continue;
        }
        auto next = escape_at(text, i + 6);
        if (*unit <= 0xDBFF && next && *next >= 0xDC00 && *next <= 0xDFFF) {
            out.append(text.substr(i, 12));  // a proper pair
            i += 11;
        } else {
            out += "\\ufffd";
            i += 5;
        }
    }
    return out;
}

}  // namespace

Result<Envelope> parse_envelope(std::string_view raw_text) {
    if (raw_text.size() > kMaxEnvelopeBytes) return make_error("message too large");
    std::string repaired;
    std::string_view text = raw_text;
    if (text.find("\\u") != std::string_view::npos) {
        repaired = replace_lone_surrogates(text);
        text = repaired;
    }
    if (!nesting_within(text, kMaxJsonDepth)) return make_error("message nested too deeply");
    json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return make_error("message is not valid JSON");
    if (!document.is_object()) return make_error("message is not an object");

    Envelope envelope;
    auto cmd = document.find("cmd");
    if (cmd == document.end() || !cmd->is_string()) return make_error("message has no command");
    envelope.command = cmd->get<std::string>();

    auto args = document.find("args");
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
