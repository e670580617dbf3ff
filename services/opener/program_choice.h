#pragma once
// The `with` argument of the open command: a program from a fixed list,
// named in any letter case, and how this desktop starts it. Plain values;
// any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"

namespace zarn::services::opener {

enum class Program { Open, Start, XdgOpen, Gio, GnomeOpen, KdeOpen, Wslview, Firefox, Chrome, Chromium, Safari };

// The program a name chooses, compared after ASCII lower-casing ("google
// chrome" and "chrome" are one program), or the reason it chooses none:
// "unknown program <name>" with the name as given.
Result<Program> program_named(std::string_view name);

// How a choice is started on Linux: the executables to look for, first
// found wins, and the arguments that go before the address. `Open` and
// `Start` (the default handlers of other systems) and no choice at all use
// the desktop's opener. A program with no Linux counterpart has no
// executables.
struct LaunchPlan {
    std::vector<std::string> executables;
    std::vector<std::string> leading_arguments;
    // The plan asks for the desktop's default handler: when none of the
    // executables is there, the platform's own default-handler launch
    // stands in for them.
    bool default_handler = false;
};
LaunchPlan launch_plan(std::optional<Program> program, const std::string& desktop_opener);

}  // namespace zarn::services::opener
