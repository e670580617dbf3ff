/*
 * Splits a PATH-style list into folders and looks a bare name up in them, earlier folders first.
 */
#include "services/opener/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zarn::services::opener {

std::vector<std::string> search_path_from(const char* path_list) {
    const std::string_view list = path_list ? path_list : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = list.find(':', start);
        // The last entry has no colon after it, and npos makes substr run to the end. "/a::/b"
        // gives "/a", "." and "/b"; an empty list gives one ".".
        const std::string_view entry = list.substr(start, colon == std::string_view::npos ? colon : colon - start);
        folders.emplace_back(entry.empty() ? "." : entry);
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return folders;
}

Result<std::string> find_program(std::string_view name, const std::vector<std::string>& search_path) {
    // A path is returned without a look at the disk, so the caller must cope with nothing being
    // there.
    if (name.find('/') != std::string_view::npos) return std::string(name);
    if (!name.empty()) {
        for (const auto& folder : search_path) {
            std::string candidate = folder + "/" + std::string(name);
            struct stat info {};
            // Folders usually carry the execute bit too, so X_OK alone would accept one.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
    }
    return make_error(std::make_error_code(std::errc::no_such_file_or_directory).message());
}

}  // namespace zarn::services::opener
