#pragma once
// The moves a restore made whose reports may still be on their way. A
// window system answers a move on a later turn of the loop, often once the
// window is mapped, after the restore has ended and released its guard;
// such a report is the restore's own all the same and must not reach the
// record. Each expected report is taken once, whenever it comes; the next
// restore of the same key starts afresh. Any thread; a leaf lock, never
// held while taking another.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "shell/platform/geometry.h"

namespace zarn::services {

class PendingRestoreMoves {
public:
    PendingRestoreMoves() = default;
    PendingRestoreMoves(const PendingRestoreMoves&) = delete;
    PendingRestoreMoves& operator=(const PendingRestoreMoves&) = delete;

    // A restore of `key` starts: what an earlier one expected is dropped.
    void restore_started(std::string_view key) {
        std::lock_guard<std::mutex> lock(mutex_);
        expected_.erase(std::string(key));
    }

    // A restore moves the window of `key` to `position`.
    void expect(std::string_view key, platform::PhysicalPosition position) {
        std::lock_guard<std::mutex> lock(mutex_);
        expected_.insert_or_assign(std::string(key), position);
    }

    // True when `position` is the report of the expected move of `key`,
    // which is then no longer expected.
    bool take(std::string_view key, platform::PhysicalPosition position) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = expected_.find(key);
        if (found == expected_.end() || found->second != position) return false;
        expected_.erase(found);
        return true;
    }

private:
    std::mutex mutex_;
    std::map<std::string, platform::PhysicalPosition, std::less<>> expected_;
};

}  // namespace zarn::services
