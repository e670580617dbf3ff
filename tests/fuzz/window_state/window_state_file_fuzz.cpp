// Feeds arbitrary bytes to the strict reader of the window-state file.
// Beyond memory safety it checks the reader against the writer: whatever
// the reader accepts, the writer writes out, and that text reads back to
// the same records and writes out to the same bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/window_state/file/state_file_format.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto records = zarn::services::parse_state_file(input);
    if (!records) {
        if (records.error().message.empty()) fail("rejected without a reason", input);
        return 0;
    }
    const std::string written = zarn::services::write_state_file(*records);
    auto again = zarn::services::parse_state_file(written);
    if (!again) fail("written file does not read back", written);
    if (*again != *records) fail("written file reads back different records", written);
    if (zarn::services::write_state_file(*again) != written) fail("writing is not stable", written);
    return 0;
}
