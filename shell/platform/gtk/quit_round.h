#pragma once
// Quit asks first. Every window's page, one after the other, is asked
// whether it may be left (its beforeunload handler, and the engine's
// leave/stay dialog where the page asks); the application ends only when
// each page has agreed. The first page whose user chooses to stay ends the
// round there: the pages after it are not asked, and nothing ends. A Quit
// while a round runs changes nothing.
//
// Plain C++ with no toolkit types: the backend supplies how one page is
// asked. Main-thread only, like the windows it asks.

#include <functional>
#include <string>
#include <vector>

namespace zarn::platform::gtk {

enum class LeaveAnswer { Leave, Stay };

class QuitRound {
public:
    using Reply = std::function<void(LeaveAnswer)>;
    // Asks the page of the window `label` and replies once, now or later;
    // a window that is gone replies Leave.
    using AskPage = std::function<void(const std::string& label, Reply reply)>;

    explicit QuitRound(AskPage ask_page) : ask_page_(std::move(ask_page)) {}

    // Starts a round over the windows `labels`, in that order; `on_agreed`
    // runs once every page has agreed. False, and nothing asked, while a
    // round is already running.
    bool start(std::vector<std::string> labels, std::function<void()> on_agreed);
    bool running() const { return running_; }

private:
    void ask_next();
    void on_reply(LeaveAnswer answer);

    AskPage ask_page_;
    std::vector<std::string> labels_;
    std::size_t next_ = 0;
    std::function<void()> on_agreed_;
    bool running_ = false;
};

}  // namespace zarn::platform::gtk
