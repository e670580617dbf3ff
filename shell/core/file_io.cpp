/*
 * Reads and replaces whole files with POSIX calls and reports failures as error values. In
 * replace_file_atomically, create_temporary opens a new file in the same directory, fill_and_flush
 * writes it, forces it to disk and closes it, a rename puts it in place, and sync_directory makes
 * that rename durable. The order matters: a rename before the flush could leave an incomplete file
 * under the real name after a crash.
 */
#include "shell/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "shell/core/unique_fd.h"

namespace zarn {
namespace {

// "a/b" gives "a" and "b" gives ".". "/b" needs its own case, because the cut at position 0 would
// give an empty string.
std::string directory_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

Result<void> write_all(int fd, const std::string& content, const std::string& path) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // write may take fewer bytes than it is offered. If 4 of 10 are taken, the next round
        // starts 4 bytes further on with 6 left.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return system_error("write", path, errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return success();
}

// A new file beside `path` with a name no one else uses: the process id and
// a random part, created exclusively so an old leftover is never reused.
Result<UniqueFd> create_temporary(const std::string& path, std::string& temporary_path) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Joins two 32-bit draws into one 64-bit number. The cast must come before the shift,
        // since shifting a 32-bit value by 32 is undefined.
        const auto suffix = (static_cast<unsigned long long>(random()) << 32) | random();
        temporary_path = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(suffix);
        // 0666: the default file mode, which the kernel narrows by the umask.
        int fd = ::open(temporary_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return UniqueFd(fd);
        // Both errors lead to another try with a new suffix, and each uses up one of the 16
        // attempts.
        if (errno != EEXIST && errno != EINTR) return system_error("create", temporary_path, errno);
    }
    return make_error("create " + path + ".tmp-*: no unused name found");
}

Result<void> sync_directory(const std::string& directory) {
    UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return system_error("open", directory, errno);
    if (::fsync(fd.get()) != 0) return system_error("fsync", directory, errno);
    return success();
}

// The temporary file's data, flushed and closed; any failure is reported.
Result<void> fill_and_flush(UniqueFd fd, const std::string& content, const std::string& temporary_path) {
    if (auto ok = write_all(fd.get(), content, temporary_path); !ok) return ok;
    if (::fsync(fd.get()) != 0) return system_error("fsync", temporary_path, errno);
    // close can be the first call to report a failed write, so its result is checked while the old
    // file is still in place.
    if (fd.close() != 0) return system_error("close", temporary_path, errno);
    return success();
}

}  // namespace

Error system_error(const std::string& what, const std::string& path, int error_number) {
    return make_error(what + " " + path + ": " + std::generic_category().message(error_number));
}

Result<std::string> read_whole_file(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return system_error("open", path, errno);
    std::string content;
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return system_error("read", path, errno);
        }
        // Zero bytes mean the end of the file, so an empty file gives an empty string. A short
        // read is not the end, and the loop goes on.
        if (got == 0) return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

Result<void> create_directories(const std::string& directory) {
    std::error_code error;
    // Creates each missing level with perms::all (0777), narrowed by the umask.
    std::filesystem::create_directories(directory, error);
    if (error) return make_error("create directory " + directory + ": " + error.message());
    return success();
}

// If only the final directory flush fails, the caller gets an error although `path` already holds
// the new content.
Result<void> replace_file_atomically(const std::string& path, const std::string& content) {
    std::string temporary_path;
    auto fd = create_temporary(path, temporary_path);
    if (!fd) return std::move(fd).error();
    auto written = fill_and_flush(std::move(fd).value(), content, temporary_path);
    // Skipped when filling the file failed. `written` then holds the error of whichever step
    // failed, and errno is read before the unlink below can change it.
    if (written && ::rename(temporary_path.c_str(), path.c_str()) != 0) written = system_error("rename", path, errno);
    if (!written) {
        ::unlink(temporary_path.c_str());
        return written;
    }
    // The rename is durable only once the directory entry is on disk.
    return sync_directory(directory_of(path));
}

}  // namespace zarn
