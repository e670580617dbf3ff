/*
 * Turns the text into a map line by line: parse_user_dirs cuts at newlines, parse_line checks the
 * key and the shape of the value, and unquote undoes the quoting. A line that fails any step is
 * dropped alone and reading goes on with the next.
 */
#include "shell/app/paths/user_dirs_file.h"

#include <optional>

namespace zarn::app::paths {
namespace {

std::string_view skip_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// The quoted value at the start of `text` with its escapes undone, or
// nothing when the quotes are not closed.
std::optional<std::string> unquote(std::string_view text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        // The first unescaped quote ends the value; the rest of the line is not looked at.
        if (c == '"') return value;
        if (c == '\\' && i + 1 < text.size()) c = text[++i];
        value += c;
    }
    return std::nullopt;
}

// One line's key and folder, or nothing when the line is not a setting we
// can use.
std::optional<std::pair<std::string, std::string>> parse_line(std::string_view line, std::string_view home) {
    line = skip_blanks(line);
    constexpr std::string_view kPrefix = "XDG_";
    constexpr std::string_view kSuffix = "_DIR";
    std::size_t equals = line.find('=');
    if (!line.starts_with(kPrefix) || equals == std::string_view::npos) return std::nullopt;
    std::string_view name = line.substr(0, equals);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    // The length test stops prefix and suffix from sharing characters and the key from being
    // empty: "XDG_DIR" passes both text tests but has 7 characters, and more than 8 are needed.
    if (!name.ends_with(kSuffix) || name.size() <= kPrefix.size() + kSuffix.size()) return std::nullopt;
    std::string key(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));

    auto value = unquote(skip_blanks(line.substr(equals + 1)));
    if (!value) return std::nullopt;
    std::string folder;
    constexpr std::string_view kHome = "$HOME";
    // The character after "$HOME" is checked so that a longer name such as "$HOMES/x" is not
    // expanded; it then fails the absolute test too and the line is dropped.
    if (std::string_view(*value).starts_with(kHome) &&
        (value->size() == kHome.size() || (*value)[kHome.size()] == '/')) {
        if (home.empty()) return std::nullopt;
        folder = std::string(home) + value->substr(kHome.size());
    } else if (!value->empty() && value->front() == '/') {
        folder = *value;
    } else {
        return std::nullopt;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return std::make_pair(std::move(key), std::move(folder));
}

}  // namespace

std::map<std::string, std::string> parse_user_dirs(std::string_view text, std::string_view home) {
    std::map<std::string, std::string> folders;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline must empty the text here: npos + 1 is 0, so substr would
        // return the same line forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (auto setting = parse_line(line, home)) folders[setting->first] = std::move(setting->second);
    }
    return folders;
}

}  // namespace zarn::app::paths
