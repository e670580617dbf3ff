#pragma once
// The local pages as they are in the source tree, the truth that the
// embedded table is checked against. ZARN_PAGES_SOURCE_DIR comes from the
// test's CMakeLists.txt.

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace zarn::assets::testing {

inline std::string read_page_source(std::string_view relative_path) {
    std::ifstream in(std::string(ZARN_PAGES_SOURCE_DIR) + "/" + std::string(relative_path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace zarn::assets::testing
