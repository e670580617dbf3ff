#pragma once
// Reads the page API reference (docs/page-api.md): one entry per
// "### `plugin:<service>|<command>`" heading, with the text under it and the
// answer's type from its Answer line, and the named shapes of its
// answer-type table.

#include <map>
#include <string>

#include "shell/core/result.h"

namespace zarn::testing {

struct ReferenceEntry {
    std::string body;         // the text up to the next heading
    std::string answer_type;  // the backticked text that opens the Answer line, or ""
    int headings = 0;         // how many headings name the key
};

struct PageApiReference {
    std::map<std::string, ReferenceEntry> commands;  // by command key
    std::map<std::string, std::string> shapes;       // named shape -> its type
};

Result<PageApiReference> read_page_api_reference(const std::string& path);

}  // namespace zarn::testing
