#pragma once
// The window-state service's shared state: the snapshot cache and the
// restore guard. Both are locks, so any thread may use them, with one rule:
// whoever needs both takes the guard first, then the cache, and nobody
// takes the guard while holding the cache.

#include <condition_variable>
#include <mutex>
#include <utility>

#include "services/window_state/window_snapshot.h"

namespace zarn::services {

// The records by key, behind one lock. Every access goes through `lock()`,
// so the records cannot be touched without it.
class SnapshotCache {
public:
    class Locked {
    public:
        SnapshotRecords& operator*() { return records_; }
        SnapshotRecords* operator->() { return &records_; }

        // The record for `key`, or null.
        WindowSnapshot* find(std::string_view key) {
            auto found = records_.find(key);
            return found == records_.end() ? nullptr : &found->second;
        }

    private:
        friend class SnapshotCache;
        Locked(std::mutex& mutex, SnapshotRecords& records) : lock_(mutex), records_(records) {}
        std::unique_lock<std::mutex> lock_;
        SnapshotRecords& records_;
    };

    SnapshotCache() = default;
    explicit SnapshotCache(SnapshotRecords records) : records_(std::move(records)) {}
    SnapshotCache(const SnapshotCache&) = delete;
    SnapshotCache& operator=(const SnapshotCache&) = delete;

    Locked lock() { return Locked(mutex_, records_); }

private:
    std::mutex mutex_;
    SnapshotRecords records_;
};

// Held by a restore for its whole run. Window operations of a restore may
// report moves and resizes before it ends; tracking asks `restoring()` and
// ignores those, so a restore's own moves never reach the record.
//
// Built from a flag under a short internal lock rather than one bare mutex:
// restores and tracking both run on the main thread, and a mutex's try_lock
// by the thread that already owns it is undefined, while this test is not.
class RestoreGuard {
public:
    // Releases the guard when it goes out of scope.
    class Held {
    public:
        Held(Held&& other) noexcept : guard_(std::exchange(other.guard_, nullptr)) {}
        Held& operator=(Held&&) = delete;
        ~Held() {
            if (guard_) guard_->release();
        }

    private:
        friend class RestoreGuard;
        explicit Held(RestoreGuard& guard) : guard_(&guard) {}
        RestoreGuard* guard_;
    };

    RestoreGuard() = default;
    RestoreGuard(const RestoreGuard&) = delete;
    RestoreGuard& operator=(const RestoreGuard&) = delete;

    // Takes the guard, waiting for a restore on another thread to finish.
    [[nodiscard]] Held hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [this] { return !held_; });
        held_ = true;
        return Held(*this);
    }

    // True while a restore holds the guard. Never waits for the restore:
    // the internal lock is only ever held for a few instructions.
    bool restoring() {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }

private:
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ = false;
        }
        released_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
};

}  // namespace zarn::services
