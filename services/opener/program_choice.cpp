/*
 * Turns a caller's text into a Program through a fixed table, and a Program into the executables
 * and arguments that start it. Neither step touches the file system: a plan lists candidate names,
 * and the launcher looks them up in order with find_program.
 */
#include "services/opener/program_choice.h"

#include <array>
#include <utility>

namespace zarn::services::opener {
namespace {

// Names must be lower case here, since program_named lower-cases the request before comparing.
// Keep the array size equal to the list: a larger size would add entries with an empty name, and
// an empty request would then match.
constexpr std::array<std::pair<std::string_view, Program>, 12> kNames{{
    {"open", Program::Open},
    {"start", Program::Start},
    {"xdg-open", Program::XdgOpen},
    {"gio", Program::Gio},
    {"gnome-open", Program::GnomeOpen},
    {"kde-open", Program::KdeOpen},
    {"wslview", Program::Wslview},
    {"firefox", Program::Firefox},
    {"chrome", Program::Chrome},
    {"google chrome", Program::Chrome},
    {"chromium", Program::Chromium},
    {"safari", Program::Safari},
}};

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

Result<Program> program_named(std::string_view name) {
    const std::string lower = ascii_lower(name);
    for (const auto& [known, program] : kNames) {
        if (known == lower) return program;
    }
    return make_error("unknown program " + std::string(name));
}

LaunchPlan launch_plan(std::optional<Program> program, const std::string& desktop_opener) {
    if (!program) return {{desktop_opener}, {}, true};
    switch (*program) {
        case Program::Open:
        case Program::Start: return {{desktop_opener}, {}, true};
        case Program::XdgOpen: return {{"xdg-open"}, {}};
        case Program::Gio: return {{"gio"}, {"open"}};
        case Program::GnomeOpen: return {{"gnome-open"}, {}};
        case Program::KdeOpen: return {{"kde-open", "kde-open5"}, {}};
        case Program::Wslview: return {{"wslview"}, {}};
        case Program::Firefox: return {{"firefox", "firefox-esr"}, {}};
        case Program::Chrome: return {{"google-chrome", "google-chrome-stable"}, {}};
        case Program::Chromium: return {{"chromium", "chromium-browser"}, {}};
        // With no executables and default_handler left false, the launcher reports "no such file"
        // instead of falling back to the platform's handler.
        case Program::Safari: return {{}, {}};
    }
    return {{desktop_opener}, {}, true};
}

}  // namespace zarn::services::opener
