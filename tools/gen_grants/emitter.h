#pragma once
// Writes the resolved table as C++: a header declaring the table function
// and a source holding the table as constant data, which the function hands
// to zarn::acl::build_grant_table.

#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"
#include "tools/gen_grants/resolver.h"

namespace zarn::gen_grants {

struct EmitOptions {
    // Qualified function name, "zarn::desktop::make_grant_table".
    std::string symbol;
    // How the source includes the header ("zarn_desktop_grants.h").
    std::string header_include;
    // Input files named in the banner comment.
    std::vector<std::string> inputs;
};

// Fails when `symbol` is not a C++ name, optionally qualified.
Result<void> check_symbol(std::string_view symbol);

std::string emit_header(const EmitOptions& options);
std::string emit_source(const ResolvedTable& table, const EmitOptions& options);

}  // namespace zarn::gen_grants
