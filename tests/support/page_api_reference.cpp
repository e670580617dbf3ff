/*
 * Scans the reference once, line by line, keeping track of the command entry and the section it is
 * in. Command text gathers in the current entry's body, while rows of the answer-type table go
 * straight into the shapes. Answer types are drawn from the bodies only after the scan, when each
 * body is complete.
 */
#include "tests/support/page_api_reference.h"

#include <fstream>
#include <vector>

namespace zarn::testing {
namespace {

// The texts between backticks on `line`, in order; "\|" inside a table
// cell stands for "|".
std::vector<std::string> backticked(const std::string& line) {
    std::vector<std::string> parts;
    for (auto open = line.find('`'); open != std::string::npos; open = line.find('`', open + 1)) {
        const auto close = line.find('`', open + 1);
        if (close == std::string::npos) break;
        std::string part = line.substr(open + 1, close - open - 1);
        for (auto bar = part.find("\\|"); bar != std::string::npos; bar = part.find("\\|", bar)) part.erase(bar, 1);
        parts.push_back(part);
        open = close;
    }
    return parts;
}

// Returns "" unless a backtick follows "**Answer**" (10 characters) after nothing but colons and
// spaces; a line break in between also gives "".
std::string answer_type_of(const std::string& body) {
    const auto answer = body.find("**Answer**");
    if (answer == std::string::npos) return "";
    const auto start = body.find_first_not_of(": ", answer + 10);
    if (start == std::string::npos || body[start] != '`') return "";
    const auto end = body.find('`', start + 1);
    return end == std::string::npos ? "" : body.substr(start + 1, end - start - 1);
}

}  // namespace

Result<PageApiReference> read_page_api_reference(const std::string& path) {
    std::ifstream file(path);
    if (!file) return make_error("cannot read " + path);
    PageApiReference reference;
    ReferenceEntry* current = nullptr;
    bool in_answer_types = false;
    const std::string heading = "### `plugin:";
    for (std::string line; std::getline(file, line);) {
        // "### " headings do not match "## ", so subsections leave the flag as it was.
        if (line.rfind("## ", 0) == 0) in_answer_types = line == "## Answer types";
        if (line.rfind(heading, 0) == 0 && line.size() > 5 && line.back() == '`') {
            // Strips the five characters "### `" and the closing backtick, leaving a key such as
            // "plugin:window|title". A repeated heading returns to the same entry, raising its
            // count and extending its body.
            current = &reference.commands[line.substr(5, line.size() - 6)];
            ++current->headings;
        } else if (line.rfind("#", 0) == 0) {
            current = nullptr;
        } else if (current) {
            current->body += line + "\n";
        } else if (in_answer_types && line.rfind("| `", 0) == 0) {
            // A row of the answer-type table: | `Name` | `type` |
            auto cells = backticked(line);
            // Rows without exactly two backticked texts are skipped.
            if (cells.size() == 2) reference.shapes[cells[0]] = cells[1];
        }
    }
    for (auto& [key, entry] : reference.commands) entry.answer_type = answer_type_of(entry.body);
    return reference;
}

}  // namespace zarn::testing
