// Quit, as the menu item and its key ask: each window's page may ask its
// user to stay first (quit_round.h). The end itself is `exit`, the one
// exit path that the termination signals take directly, without asking.

#include <string>
#include <utility>
#include <vector>

#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_platform.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {

void GtkPlatform::quit() {
    main_thread_.check("GtkPlatform::quit");
    if (exiting_) return;
    std::vector<std::string> labels;
    for (const GtkWindowImpl* window : windows_) labels.push_back(window->label());
    if (!quit_round_.start(std::move(labels), [this] { exit(0); }))
        debug_log([] { return std::string("quit: a page is still answering"); });
}

void GtkPlatform::ask_page_to_leave(const std::string& label, QuitRound::Reply reply) {
    for (GtkWindowImpl* window : windows_) {
        if (window->label() == label) {
            window->ask_page_to_leave(std::move(reply));
            return;
        }
    }
    reply(LeaveAnswer::Leave);  // the window went meanwhile
}

}  // namespace zarn::platform::gtk
