#pragma once
// The events mode of the bridge bench, timed on the native side with one
// steady clock (page timers are too coarse for single cycles). Two kinds of
// cycle, each from the shell back to the shell through the page:
//   window event  the shell handles a "moved" report of the window; the
//                 page's listener for it calls "__bench_event_cycle" at once;
//   round trip    the shell answers "__bench_reply_cycle"; the page, on the
//                 answer, sends the next one at once.
// Both end with the same hop from the page to the shell, so they differ
// only in the way there: the event's delivery or a call's answer.

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/app/app.h"

namespace zarn::bench {

class EventCycles {
public:
    // Handles the two cycle commands; false for any other.
    bool handle(app::App& app, app::CommandCall& call) {
        const nlohmann::json* args = call.json_args();
        const bool first = args && args->is_object() && args->value("first", false);
        const bool record = args && args->is_object() && args->value("record", false);
        const auto now = Clock::now();
        if (call.name == "__bench_event_cycle") {
            if (!first && record && last_event_) events_us_.push_back(micros(now - *last_event_));
            const int x = args && args->is_object() ? args->value("x", 0) : 0;
            // The event goes out before the call's answer, which the page
            // does not wait for.
            last_event_ = Clock::now();
            if (app::Service* events = app.service("event"))
                events->on_event(app, app::WindowEventFor{call.window->label(), platform::Moved{{x + 1, 0}}});
            call.reply.resolve(nullptr);
            return true;
        }
        if (call.name == "__bench_reply_cycle") {
            if (!first && record && last_reply_) replies_us_.push_back(micros(now - *last_reply_));
            last_reply_ = Clock::now();
            call.reply.resolve(nullptr);
            return true;
        }
        return false;
    }

    std::size_t count() const { return events_us_.size(); }
    double event_median_us() const { return median(events_us_); }
    double round_trip_median_us() const { return median(replies_us_); }

private:
    using Clock = std::chrono::steady_clock;
    static double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }
    static double median(std::vector<double> values) {
        if (values.empty()) return 0;
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    std::optional<Clock::time_point> last_event_;
    std::optional<Clock::time_point> last_reply_;
    std::vector<double> events_us_;
    std::vector<double> replies_us_;
};

}  // namespace zarn::bench
