// The page's keys and its say before Quit, set up on this window
// (gtk_page_keys.h, gtk_page_leave_question.h).

#include <utility>

#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {

void GtkWindowImpl::install_page_keys() {
    page_keys_ = std::make_unique<PageKeys>(window(), web_view_.get());
    if (const Menu* menu = shown_menu()) page_keys_->set_window_keys(window_keys(*menu));
    // The user must see the page's question, even in a hidden window.
    leave_question_ = std::make_unique<PageLeaveQuestion>(web_view_.get(), [this] {
        (void)show();
        (void)focus();
    });
}

const Menu* GtkWindowImpl::shown_menu() const { return own_menu_ ? &*own_menu_ : host_.menu(); }

void GtkWindowImpl::ask_page_to_leave(QuitRound::Reply reply) {
    if (!check_alive() || !leave_question_) {
        reply(LeaveAnswer::Leave);
        return;
    }
    leave_question_->ask(std::move(reply));
}

}  // namespace zarn::platform::gtk
