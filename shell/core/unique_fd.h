#pragma once
// The one owner of a POSIX file descriptor: closes it when it goes out of
// scope unless it was released or closed explicitly. Move-only; any thread.

#include <unistd.h>

#include <utility>

namespace zarn {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { reset(); }

    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    explicit operator bool() const noexcept { return valid(); }

    int release() noexcept { return std::exchange(fd_, -1); }

    // Closes now and reports close()'s own result, for writers that must
    // know whether the data reached the file system (0 on success).
    int close() noexcept {
        if (fd_ < 0) return 0;
        return ::close(release());
    }

    void reset() noexcept {
        if (fd_ >= 0) ::close(release());
    }

private:
    int fd_ = -1;
};

}  // namespace zarn
