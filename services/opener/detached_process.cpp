#include "services/opener/detached_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace zarn::services::opener {
namespace {

std::string system_text(int error) { return std::error_code(error, std::generic_category()).message(); }

// Owns one file descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Reports `error` to the parent through the status pipe and ends the child.
// Only async-signal-safe calls from here on: the process was forked from a
// multi-threaded one.
[[noreturn]] void fail_child(int status_fd, int error) {
    ssize_t written;
    do {
        written = ::write(status_fd, &error, sizeof error);
    } while (written < 0 && errno == EINTR);
    ::_exit(127);
}

// The program's process: a new session, standard streams on the null
// device, default signal handling, then the program itself.
[[noreturn]] void become_program(char* const* argv, int null_fd, int status_fd) {
    if (::setsid() < 0) fail_child(status_fd, errno);
    for (int stream = 0; stream < 3; ++stream) {
        if (::dup2(null_fd, stream) < 0) fail_child(status_fd, errno);
    }
    // No descriptor of ours beyond the three streams reaches the program,
    // whoever opened it without close-on-exec. (Best effort: a kernel
    // without close_range leaves them as they are.)
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // Ignored signals and the blocked mask survive exec; the program should
    // start as if from a fresh session.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv, environ);
    fail_child(status_fd, errno);
}

}  // namespace

Result<void> start_detached(const std::vector<std::string>& argv) {
    if (argv.empty()) return make_error(system_text(EINVAL));
    // Everything the children need is prepared before forking.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    Fd null_fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (null_fd.get() < 0) return make_error(system_text(errno));
    // The program's exec closes the write end (close-on-exec); a failure
    // before it writes errno there. End of file without data means started.
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) < 0) return make_error(system_text(errno));
    Fd status_read(pipe_fds[0]);
    Fd status_write(pipe_fds[1]);

    const pid_t intermediate = ::fork();
    if (intermediate < 0) return make_error(system_text(errno));
    if (intermediate == 0) {
        status_read.reset();
        const pid_t program = ::fork();
        if (program < 0) fail_child(status_write.get(), errno);
        if (program == 0) become_program(args.data(), null_fd.get(), status_write.get());
        ::_exit(0);
    }

    status_write.reset();
    int wait_status = 0;
    while (::waitpid(intermediate, &wait_status, 0) < 0 && errno == EINTR) {
    }

    int child_error = 0;
    ssize_t got;
    do {
        got = ::read(status_read.get(), &child_error, sizeof child_error);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof child_error)) return make_error(system_text(child_error));
    if (got < 0) return make_error(system_text(errno));
    return success();
}

}  // namespace zarn::services::opener
