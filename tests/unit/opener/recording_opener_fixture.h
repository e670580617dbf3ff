#pragma once
// A folder of programs for the link-opening service's tests: every name a
// test may ask for is a link to the recording opener
// (tests/support/recording_opener.sh), which appends the name it was started
// under and its arguments to a log. The detached openers finish on their
// own time, so tests wait for the records they expect, with a bound.

#include <chrono>
#include <string>
#include <vector>

namespace zarn::testing {

struct OpenerRecord {
    std::string program;            // the name the opener was started under
    std::vector<std::string> args;  // its arguments, in order
    bool operator==(const OpenerRecord&) const = default;
};

class RecordingOpenerFolder {
public:
    // Creates a temporary folder with links named `programs` and points the
    // recording opener (through this process's environment) at a log there.
    explicit RecordingOpenerFolder(const std::vector<std::string>& programs);
    ~RecordingOpenerFolder();
    RecordingOpenerFolder(const RecordingOpenerFolder&) = delete;
    RecordingOpenerFolder& operator=(const RecordingOpenerFolder&) = delete;

    const std::string& bin() const { return bin_; }
    std::string path_of(const std::string& program) const { return bin_ + "/" + program; }

    // The records written so far, in the order they were written.
    std::vector<OpenerRecord> records() const;
    // Waits until at least `count` records exist or `limit` has passed;
    // returns the records then.
    std::vector<OpenerRecord> wait_for_records(std::size_t count,
                                               std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    std::string root_;
    std::string bin_;
    std::string log_;
};

}  // namespace zarn::testing
