#include "shell/image/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/core/unique_fd.h"
#include "shell/image/image_format.h"

namespace zarn::image {
namespace {

std::string quoted(const std::string& path) { return "`" + path + "`"; }

// Reads up to `count` bytes at the end of `bytes`, retrying interrupted
// reads; stops early at the end of the file.
Result<void> read_into(int fd, std::vector<std::uint8_t>& bytes, std::size_t count, const std::string& path) {
    std::size_t start = bytes.size();
    bytes.resize(start + count);
    std::size_t filled = 0;
    while (filled < count) {
        ssize_t got = ::read(fd, bytes.data() + start + filled, count - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return make_error("cannot read image file " + quoted(path) + ": " + std::strerror(errno));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(start + filled);
    return success();
}

}  // namespace

Result<std::vector<std::uint8_t>> read_image_file(const std::string& path) {
    if (path.empty()) return make_error("the image path is empty");
    if (path.find('\0') != std::string::npos) return make_error("the image path contains a NUL character");

    // Non-blocking, so that opening a pipe with no writer cannot hang.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) return make_error("cannot open image file " + quoted(path) + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return make_error("cannot read image file " + quoted(path) + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return make_error("image path " + quoted(path) + " is not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > kMaxImageFileBytes) {
        return make_error("image file " + quoted(path) + " is too large: at most " +
                          std::to_string(kMaxImageFileBytes / (1024 * 1024)) + " MiB");
    }

    std::vector<std::uint8_t> bytes;
    if (auto head = read_into(fd.get(), bytes, kImageSignatureBytes, path); !head) return std::move(head).error();
    if (auto format = sniff_image_format(bytes); !format)
        return make_error("image file " + quoted(path) + ": " + format.error().message);
    // The file may have grown since fstat; one byte more than it had then
    // is read so that growth past the limit is seen.
    const auto size = static_cast<std::size_t>(info.st_size);
    const std::size_t rest = (size > bytes.size() ? size - bytes.size() : 0) + 1;
    if (auto body = read_into(fd.get(), bytes, rest, path); !body) return std::move(body).error();
    if (bytes.size() > kMaxImageFileBytes) {
        return make_error("image file " + quoted(path) + " is too large: at most " +
                          std::to_string(kMaxImageFileBytes / (1024 * 1024)) + " MiB");
    }
    return bytes;
}

}  // namespace zarn::image
