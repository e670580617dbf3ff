#include "shell/platform/gtk/quit_round.h"

#include <memory>
#include <utility>

namespace zarn::platform::gtk {

bool QuitRound::start(std::vector<std::string> labels, std::function<void()> on_agreed) {
    if (running_) return false;
    running_ = true;
    labels_ = std::move(labels);
    next_ = 0;
    on_agreed_ = std::move(on_agreed);
    ask_next();
    return true;
}

void QuitRound::ask_next() {
    if (next_ == labels_.size()) {
        running_ = false;
        if (auto agreed = std::exchange(on_agreed_, nullptr)) agreed();
        return;
    }
    const std::string label = labels_[next_++];
    // A page may reply at once, inside this call, or much later; each
    // question counts once. Only the question a round waits on is open.
    auto replied = std::make_shared<bool>(false);
    ask_page_(label, [this, replied](LeaveAnswer answer) {
        if (std::exchange(*replied, true)) return;
        on_reply(answer);
    });
}

void QuitRound::on_reply(LeaveAnswer answer) {
    if (!running_) return;
    if (answer == LeaveAnswer::Stay) {
        running_ = false;
        on_agreed_ = nullptr;
        return;
    }
    ask_next();
}

}  // namespace zarn::platform::gtk
