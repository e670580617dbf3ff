/*
 * Assembles a fixed menu bar as plain data from the package and bundle details. Small helpers
 * build the shortcuts and entries, each submenu is filled as a local value, and all six are then
 * moved into the menu in the order they appear. Entries name a standard action instead of carrying
 * a handler.
 */
#include "shell/app/default_menu.h"

namespace zarn::app {
namespace {

using platform::Accelerator;
using platform::MenuItem;
using platform::Separator;
using platform::StandardAction;
using platform::Submenu;

// The flags are positional: primary("h", false, true) sets alt, which is all that separates the
// shortcut of Hide Others from that of Hide, while primary("z", true) sets shift and separates
// Redo from Undo.
Accelerator primary(const char* key, bool shift = false, bool alt = false, bool control = false) {
    return Accelerator{key, true, shift, alt, control};
}

// Without an accelerator the entry has no shortcut, as with Zoom. An entry that sets macos_only
// but has no shortcut must pass std::nullopt explicitly to reach the last parameter, as Services
// does.
MenuItem item(std::string label, StandardAction action, std::optional<Accelerator> accelerator = std::nullopt,
              bool macos_only = false) {
    return MenuItem{std::move(label), std::move(accelerator), action, true, macos_only, {}};
}

// "About Zarn": the fixed word, a space and the name, trimmed at both ends.
std::string with_name(const char* word, const std::string& name) {
    // With an empty name, "About " loses its trailing blank and becomes "About". For "Quit Zarn"
    // the first and last kept positions are 0 and 8, so the length is 8 - 0 + 1 = 9.
    std::string text = std::string(word) + " " + name;
    auto first = text.find_first_not_of(" \t\n\r");
    auto last = text.find_last_not_of(" \t\n\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

platform::Menu default_menu(const PackageInfo& package, const BundleConfig& bundle) {
    platform::Menu menu;
    menu.about.name = package.name;
    menu.about.version = package.version.to_string();
    menu.about.copyright = bundle.copyright;
    // Without a publisher the author list is left as it was, with no empty entry added.
    if (bundle.publisher) menu.about.authors.push_back(*bundle.publisher);

    // Only Window and Help carry an id of their own; the other four submenus have an empty one.
    Submenu window{"Window",
                   kWindowMenuId,
                   true,
                   {item("&Minimize", StandardAction::Minimize, primary("m")), item("Zoom", StandardAction::Zoom),
                    Separator{}, item("C&lose Window", StandardAction::CloseWindow, primary("w"))}};
    Submenu help{"Help", kHelpMenuId, true, {}};

    const std::string& name = package.name;
    Submenu application{name,
                        "",
                        true,
                        {item(with_name("About", name), StandardAction::About), Separator{},
                         item("Services", StandardAction::Services, std::nullopt, true), Separator{},
                         item(with_name("Hide", name), StandardAction::Hide, primary("h"), true),
                         item("Hide Others", StandardAction::HideOthers, primary("h", false, true), true), Separator{},
                         item(with_name("Quit", name), StandardAction::Quit, primary("q"))}};
    // Close Window stands here and in the Window menu with the same action and shortcut, so a
    // change to one usually belongs in both.
    Submenu file{"File", "", true, {item("C&lose Window", StandardAction::CloseWindow, primary("w"))}};
    Submenu edit{
        "Edit",
        "",
        true,
        {item("Undo", StandardAction::Undo, primary("z")), item("Redo", StandardAction::Redo, primary("z", true)),
         Separator{}, item("Cu&t", StandardAction::Cut, primary("x")),
         item("&Copy", StandardAction::Copy, primary("c")), item("&Paste", StandardAction::Paste, primary("v")),
         item("Select &All", StandardAction::SelectAll, primary("a"))}};
    Submenu view{"View",
                 "",
                 true,
                 {item("Toggle Full Screen", StandardAction::ToggleFullScreen, primary("f", false, false, true))}};

    menu.submenus = {std::move(application), std::move(file),   std::move(edit),
                     std::move(view),        std::move(window), std::move(help)};
    return menu;
}

}  // namespace zarn::app
