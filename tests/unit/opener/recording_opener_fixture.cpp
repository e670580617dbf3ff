/*
 * Builds a temporary folder whose bin directory holds symbolic links to a single recording
 * program, and reads back the log that program writes. The constructor settles the paths and
 * exports the log's location. After that, records() parses the whole log afresh on each call, and
 * wait_for_records() repeats that until enough records exist or time runs out. The destructor
 * deletes the folder.
 */
#include "tests/unit/opener/recording_opener_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zarn::testing {

namespace fs = std::filesystem;

RecordingOpenerFolder::RecordingOpenerFolder(const std::vector<std::string>& programs) {
    std::string pattern = (fs::temp_directory_path() / "zarn-opener-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is copied into root_ only afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    bin_ = root_ + "/bin";
    log_ = root_ + "/opener.log";
    fs::create_directory(bin_);
    for (const auto& program : programs) fs::create_symlink(ZARN_RECORDING_OPENER, bin_ + "/" + program);
    // Read by the openers this process starts; set before any is started.
    ::setenv("ZARN_TEST_OPENER_LOG", log_.c_str(), 1);
}

RecordingOpenerFolder::~RecordingOpenerFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::vector<OpenerRecord> RecordingOpenerFolder::records() const {
    std::ifstream in(log_);
    std::vector<OpenerRecord> records;
    OpenerRecord current;
    bool named = false;
    // A missing log ends the loop at once and gives no records. The lines "open", "a", "b", "--"
    // give one record named "open" with two arguments.
    for (std::string line; std::getline(in, line);) {
        if (line == "--") {
            records.push_back(std::move(current));
            current = {};
            named = false;
        } else if (!named) {
            current.program = line;
            named = true;
        } else {
            current.args.push_back(line);
        }
    }
    return records;  // a record still being written is not counted
}

std::vector<OpenerRecord> RecordingOpenerFolder::wait_for_records(std::size_t count,
                                                                  std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto found = records();
        // The log is read before the clock is checked, so even a zero limit gets one look.
        if (found.size() >= count || std::chrono::steady_clock::now() >= deadline) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace zarn::testing
