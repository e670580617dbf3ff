// The opener of the link bench: appends "<CLOCK_MONOTONIC nanoseconds>
// <address>" to the file named by ZARN_BENCH_OPENER_LOG as the first thing
// it does, so the bench can tell when the opener started. C library only,
// one write per record.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* log = std::getenv("ZARN_BENCH_OPENER_LOG");
    if (!log) return 2;
    char line[4096];
    const int length =
        std::snprintf(line, sizeof line, "%lld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                      argc > 1 ? argv[argc - 1] : "");
    if (length <= 0 || length >= static_cast<int>(sizeof line)) return 3;
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return 4;
    const bool written = write(fd, line, static_cast<size_t>(length)) == length;
    close(fd);
    return written ? 0 : 5;
}
