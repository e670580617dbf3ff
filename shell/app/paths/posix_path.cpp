/*
 * Cuts, joins and tidies path strings. normalize is the core: join, resolve and stays_inside rely
 * on it to collapse names, while basename, dirname and extname only cut at the last slash or dot
 * and leave "." and ".." elsewhere in the path as they are. Results are new strings, so they
 * outlive the views passed in.
 */
#include "shell/app/paths/posix_path.h"

namespace zarn::app::paths {
namespace {

// `path` without its trailing slashes; all slashes give "".
std::string_view without_trailing_slashes(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

std::string basename(std::string_view path, std::string_view ext) {
    std::string_view trimmed = without_trailing_slashes(path);
    std::string_view name = trimmed.substr(trimmed.rfind('/') + 1);  // npos + 1 is 0
    if (!ext.empty() && name.size() > ext.size() && name.ends_with(ext)) name.remove_suffix(ext.size());
    return std::string(name);
}

std::string dirname(std::string_view path) {
    if (path.empty()) return ".";
    std::string_view trimmed = without_trailing_slashes(path);
    if (trimmed.empty()) return "/";
    std::size_t last_slash = trimmed.rfind('/');
    if (last_slash == std::string_view::npos) return ".";
    // Cutting at the last slash can leave more of them: "a//b" leaves "a/" and must become "a",
    // and "//a" leaves "/", which shrinks to nothing and so means the root.
    std::string_view parent = without_trailing_slashes(trimmed.substr(0, last_slash));
    return parent.empty() ? "/" : std::string(parent);
}

std::string extname(std::string_view path) {
    std::string name = basename(path);
    if (name == "." || name == "..") return "";
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return "";
    return name.substr(dot);
}

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalize(std::string_view path) {
    const bool absolute = is_absolute(path);
    const bool trailing_slash = !path.empty() && path.back() == '/';

    std::vector<std::string_view> names;
    std::size_t start = 0;
    // The "<=" allows one last pass with start at the end of the path, where the name is empty and
    // is skipped; start then moves past the end and stops the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == ".") continue;
        // Any ".." that is kept stands at the front of names, so a later ".." never removes one:
        // "a/../../b" pushes "a", pops it, pushes "..", then "b", giving "../b".
        if (name != "..") names.push_back(name);
        else if (!names.empty() && names.back() != "..") names.pop_back();
        else if (!absolute) names.push_back(name);
        // ".." at the root stays at the root.
    }

    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) result += '/';
        result += names[i];
    }
    if (names.empty()) return absolute ? "/" : (trailing_slash ? "./" : ".");
    if (trailing_slash) result += '/';
    return result;
}

std::string normalize_without_trailing_slash(std::string_view path) {
    std::string normal = normalize(path);
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    return joined.empty() ? "." : normalize(joined);
}

std::string resolve(const std::vector<std::string>& parts, std::string_view current_directory) {
    std::string resolved;
    // Parts are put in front until the string is absolute, so parts before that one are not read:
    // {"x", "/a", "b", "../c"} grows from "../c" to "b/../c" to "/a/b/../c", which normalizes to
    // "/a/c".
    for (auto part = parts.rbegin(); part != parts.rend() && !is_absolute(resolved); ++part) {
        if (part->empty()) continue;
        resolved = resolved.empty() ? *part : *part + "/" + resolved;
    }
    if (!is_absolute(resolved)) {
        resolved = resolved.empty() ? std::string(current_directory) : std::string(current_directory) + "/" + resolved;
    }
    return normalize_without_trailing_slash(resolved);
}

bool stays_inside(std::string_view path) {
    if (is_absolute(path)) return false;
    // Normalizing moves every climbing ".." to the front, so the start alone decides: "a/../../b"
    // becomes "../b" and is outside. The slash in the test keeps a name such as "..a" inside.
    std::string normal = normalize(path);
    return normal != ".." && !normal.starts_with("../");
}

}  // namespace zarn::app::paths
