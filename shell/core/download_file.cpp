/*
 * Creates, names and removes the file of one download. A caller gets a path from
 * create_partial_download, writes the file there, and then passes the path to place_download or to
 * discard_partial_download; that path is all the steps share. place_download tries numbered names
 * in turn, and move_without_replacing claims each in a single system call that fails when the name
 * is taken, so there is no separate existence check that could go stale.
 */
#include "shell/core/download_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "shell/core/file_io.h"
#include "shell/core/unique_fd.h"

namespace zarn {
namespace {

// Far more than any folder holds of one name; a bound keeps a file system
// that answers "exists" to everything from looping forever.
constexpr unsigned kMaxNumberedNames = 10000;
constexpr int kMaxPartialNameTries = 100;

std::string random_tag() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // Both bounds are inclusive and sizeof counts the closing zero: 37 - 2 = 35, the index of the
    // last of the 36 characters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
    std::string tag(6, ' ');
    for (char& c : tag) c = kLetters[pick(device)];
    return tag;
}

// Only NameTaken makes place_download try another number. Failed ends the search and is the one
// outcome for which it reads the error number.
enum class Moved { Done, NameTaken, Failed };

// Moves `from` to `to` unless a file is at `to`. Where the file system has
// no renaming that refuses to replace (some network and FUSE file systems),
// a hard link, which never replaces either, takes its place.
Moved move_without_replacing(const std::string& from, const std::string& to, int& error_number) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Moved::Done;
    error_number = errno;
    if (error_number == EEXIST) return Moved::NameTaken;
    // These three can mean that the call or its flag is not supported here. Any other error, such
    // as EACCES, is final.
    if (error_number != EINVAL && error_number != ENOSYS && error_number != EOPNOTSUPP) return Moved::Failed;
    // The partial name is removed only after the link exists, so the data is never without a name.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error_number = errno;
        return error_number == EEXIST ? Moved::NameTaken : Moved::Failed;
    }
    ::unlink(from.c_str());
    return Moved::Done;
}

}  // namespace

std::size_t download_extension_start(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

std::string numbered_download_name(std::string_view name, unsigned number) {
    if (number == 0) return std::string(name);
    const auto dot = download_extension_start(name);
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    // "archive.tar.gz" with 1 becomes "archive.tar (1).gz", as only the last dot counts, and
    // ".bashrc" becomes ".bashrc (1)".
    return std::string(stem) + " (" + std::to_string(number) + ")" + std::string(extension);
}

Result<std::string> create_partial_download(const std::string& folder, const std::string& name) {
    if (auto made = create_directories(folder); !made) return std::move(made).error();
    for (int attempt = 0; attempt < kMaxPartialNameTries; ++attempt) {
        std::string path = folder + "/." + name + "." + random_tag() + ".part";
        // O_EXCL makes an existing name fail with EEXIST, so two downloads of the same name never
        // share a partial file.
        UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd) return path;
        if (errno != EEXIST) return system_error("cannot create", path, errno);
    }
    return make_error("cannot create a partial download in " + folder + ": every name tried exists");
}

Result<std::string> place_download(const std::string& partial, const std::string& folder, const std::string& name) {
    for (unsigned number = 0; number < kMaxNumberedNames; ++number) {
        std::string target = folder + "/" + numbered_download_name(name, number);
        int error_number = 0;
        switch (move_without_replacing(partial, target, error_number)) {
            case Moved::Done: return target;
            // Continues the for loop, not the switch, with the next number.
            case Moved::NameTaken: continue;
            case Moved::Failed: return system_error("cannot move the download to", target, error_number);
        }
    }
    return make_error("cannot name the download in " + folder + ": " + std::to_string(kMaxNumberedNames) +
                      " files of its name exist");
}

Result<void> discard_partial_download(const std::string& partial) {
    if (::unlink(partial.c_str()) == 0 || errno == ENOENT) return success();
    return system_error("cannot remove", partial, errno);
}

}  // namespace zarn
