/*
 * Parses a shortcut text into a platform::Accelerator in one pass from left to right. Each part
 * before the last must be a modifier and sets a flag; the last must be a key, which key_name turns
 * into the name the model carries. The first part that does not fit ends the parse with an error
 * quoting the text.
 */
#include "shell/app/menu/accelerator_text.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace zarn::app {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Named keys, with the key names the model carries (X key names, which the
// desktop backend looks up as they stand).
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kNamedKeys{{
    {"space", "space"},
    {"enter", "Return"},
    {"return", "Return"},
    {"tab", "Tab"},
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"backspace", "BackSpace"},
    {"delete", "Delete"},
    {"insert", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "Page_Up"},
    {"pagedown", "Page_Down"},
    {"up", "Up"},
    {"down", "Down"},
    {"left", "Left"},
    {"right", "Right"},
    {"plus", "plus"},
    {"minus", "minus"},
    {"comma", "comma"},
    {"period", "period"},
}};

std::optional<std::string> key_name(std::string_view token) {
    const std::string key = lower(token);
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return key;
    // The length limit leaves at most two digits, so std::stoi cannot overflow. "F12" passes; "F0"
    // and "F01" fail on the leading zero and "F25" on the range, and all three then find no match
    // in the table.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f' && std::isdigit(static_cast<unsigned char>(key[1]))) {
        const std::string digits = key.substr(1);
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
            const int number = std::stoi(digits);
            if (number >= 1 && number <= 24) return "F" + digits;
        }
    }
    for (const auto& [name, model_name] : kNamedKeys)
        if (name == key) return std::string(model_name);
    return std::nullopt;
}

}  // namespace

Result<platform::Accelerator> parse_accelerator(std::string_view text) {
    auto refuse = [&](const std::string& why) {
        // The quote is cut at 100 bytes, so an overlong text does not produce an overlong error.
        return make_error("invalid accelerator \"" + std::string(text.substr(0, 100)) + "\": " + why);
    };
    if (text.size() > 100) return refuse("too long");
    platform::Accelerator accelerator;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = text.find('+', start);
        // A "+" right at the end is the key itself, as in "Ctrl++".
        const bool last = plus == std::string_view::npos || plus + 1 == text.size();
        // In "Ctrl++" the first "+" is at 4, giving "Ctrl"; the next is at 5, the end of the text,
        // so the last token is "+". In "Ctrl++K" the second "+" is not at the end, so the part
        // before it is empty and refused. An empty text is refused the same way.
        std::string_view token = last ? text.substr(start) : text.substr(start, plus - start);
        if (token.empty()) return refuse("an empty part");
        if (last) {
            auto key = token == "+" ? std::optional<std::string>("plus") : key_name(token);
            if (!key) return refuse("unknown key \"" + std::string(token) + "\"");
            accelerator.key = *key;
            return accelerator;
        }
        const std::string modifier = lower(token);
        // Flags are only ever set, so the order and repetition of modifiers make no difference.
        // Note that the Ctrl names set `primary`, while `control` belongs to the Super names.
        if (modifier == "cmdorctrl" || modifier == "commandorcontrol" || modifier == "ctrl" || modifier == "control")
            accelerator.primary = true;
        else if (modifier == "cmd" || modifier == "command" || modifier == "super" || modifier == "meta")
            accelerator.control = true;
        else if (modifier == "shift") accelerator.shift = true;
        else if (modifier == "alt" || modifier == "option") accelerator.alt = true;
        else return refuse("unknown modifier \"" + std::string(token) + "\"");
        start = plus + 1;
    }
}

}  // namespace zarn::app
