#pragma once
// Records the thread an object belongs to and stops the program when it is
// used from another one. UI objects are main-thread only: the app core and
// the platform backends both check their entry points with this one class.

#include <thread>

namespace zarn {

class ThreadAffinity {
public:
    ThreadAffinity() : owner_(std::this_thread::get_id()) {}
    void rebind_to_current() { owner_ = std::this_thread::get_id(); }
    bool is_current() const { return owner_ == std::this_thread::get_id(); }
    // Aborts with a message naming `what` when called off the owner thread.
    void check(const char* what) const;

private:
    std::thread::id owner_;
};

}  // namespace zarn
