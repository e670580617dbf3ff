#include "services/opener/detached_process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace zarn::services::opener {

// How the start works, and why not with fork(): fork copies the page tables
// of this (large, WebKit-holding) process, which costs tens of milliseconds
// here, on every click. Instead both children are made the way posix_spawn
// makes its one: clone with a shared address space (CLONE_VM) and the caller
// suspended until the child has executed its program or exited
// (CLONE_VFORK). So:
//   this thread  --clone-->  intermediate  --clone-->  program
// The program's clone returns in the intermediate once the program has
// executed (or failed to), the intermediate then exits, which releases this
// thread, and this thread reaps it. The program's parent is gone, so init
// adopts it. A failure in either child is written to memory shared with
// this thread. Children that share memory run only system calls, on stacks
// of their own, with every signal blocked until the program's exec.
namespace {

constexpr std::size_t kChildStackSize = 64 * 1024;

std::string system_text(int error) { return std::error_code(error, std::generic_category()).message(); }

// Shared by this thread and both children.
struct StartState {
    char* const* argv;
    int null_fd;
    void* program_stack_top;
    volatile int error;  // the first failure, 0 when the program runs
};

[[noreturn]] void fail(StartState& state, int error) {
    state.error = error;
    ::_exit(127);
}

int program_main(void* data) {
    auto& state = *static_cast<StartState*>(data);
    if (::setsid() < 0) fail(state, errno);
    for (int stream = 0; stream < 3; ++stream) {
        if (::dup2(state.null_fd, stream) < 0) fail(state, errno);
    }
    // No descriptor of ours beyond the three streams reaches the program,
    // whoever opened it without close-on-exec. (Best effort: a kernel
    // without close_range leaves them as they are.)
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // Handlers are this process's code; ignored signals and the blocked
    // mask would survive exec. The program starts with the defaults.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(state.argv[0], state.argv, environ);
    fail(state, errno);
}

int intermediate_main(void* data) {
    auto& state = *static_cast<StartState*>(data);
    if (::clone(program_main, state.program_stack_top, CLONE_VM | CLONE_VFORK | SIGCHLD, &state) < 0)
        fail(state, errno);
    ::_exit(0);
}

// One anonymous mapping holding both children's stacks.
class ChildStacks {
public:
    ChildStacks()
        : base_(::mmap(nullptr, 2 * kChildStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                       -1, 0)) {}
    ~ChildStacks() {
        if (ok()) ::munmap(base_, 2 * kChildStackSize);
    }
    ChildStacks(const ChildStacks&) = delete;
    ChildStacks& operator=(const ChildStacks&) = delete;
    bool ok() const { return base_ != MAP_FAILED; }
    // Stacks grow down: each child gets the top of its half.
    void* top(std::size_t which) const { return static_cast<char*>(base_) + (which + 1) * kChildStackSize; }

private:
    void* base_;
};

// Owns one file descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Blocks every signal on this thread for its lifetime, so no handler runs
// in a child that shares this thread's memory.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous_);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace

Result<void> start_detached(const std::vector<std::string>& argv) {
    if (argv.empty()) return make_error(system_text(EINVAL));
    // Everything the children need is prepared before they exist.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    Fd null_fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (null_fd.get() < 0) return make_error(system_text(errno));
    ChildStacks stacks;
    if (!stacks.ok()) return make_error(system_text(errno));

    StartState state{args.data(), null_fd.get(), stacks.top(1), 0};
    pid_t intermediate;
    {
        SignalsBlocked blocked;
        intermediate = ::clone(intermediate_main, stacks.top(0), CLONE_VM | CLONE_VFORK | SIGCHLD, &state);
    }
    if (intermediate < 0) return make_error(system_text(errno));
    // The intermediate has already exited (CLONE_VFORK); this only reaps it.
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {}
    if (state.error != 0) return make_error(system_text(state.error));
    return success();
}

}  // namespace zarn::services::opener
