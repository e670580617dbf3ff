#pragma once
// Writes the C++ source file that defines one embedded table: a byte array
// per file, the table of entries, the script-hash lists and one accessor
// function returning the table. All of it is constexpr data, so the table
// needs no initialisation at start-up.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/core/result.h"

namespace zarn::embed {

struct CompressedFile {
    std::string path;  // table key, with its leading slash
    std::vector<std::uint8_t> brotli;
};

struct TableSource {
    std::string symbol;       // accessor name, optionally namespace-qualified: "a::b::pages"
    std::string header;       // header declaring the accessor, included first; may be empty
    std::string input_label;  // where the files came from, for the opening comment
    std::vector<CompressedFile> files;
    std::vector<std::string> script_hashes;
    std::vector<std::string> inline_script_hashes;
};

// The source text, or an error when the symbol is not a C++ name.
Result<std::string> generate_table_source(const TableSource& table);

}  // namespace zarn::embed
