// zarn_embed_assets: build-time generator of an embedded file table.
//
//   zarn_embed_assets --dir <folder> --symbol <c++ name> --output <file.cpp>
//                     [--header <header to include>] <relative path>...
//
// Every listed file is read from <folder>, compressed with brotli and stored
// under "/" + its relative path. Scripts (".js", ".mjs") also get their
// SHA-256 hash source in the table's script-hash list. The output file is
// replaced only once it has been written completely.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"
#include "tools/embed_assets/brotli_compress.h"
#include "tools/embed_assets/hash_source.h"
#include "tools/embed_assets/table_source.h"

namespace {

namespace fs = std::filesystem;
using zarn::make_error;
using zarn::Result;

// Turns a command line into a generated C++ table in one pass. parse_options fills an Options, and
// run then takes the listed files in order through path check, read, compression and, for scripts,
// hashing, collecting the results in one TableSource. The source text is generated after the last
// file has succeeded, and write_file_replacing puts it in place as the final step. The first
// failing step returns its error up to main, so a bad input leaves an existing output untouched.
struct Options {
    fs::path dir;
    std::string symbol;
    std::string header;
    fs::path output;
    std::vector<std::string> files;
};

// Arguments that don't start with "--" are collected as relative paths, in any position between
// options. A repeated option keeps its last value. An empty file list is accepted and leads to a
// table without entries.
Result<Options> parse_options(int argc, char** argv) {
    Options options;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool takes_value = arg == "--dir" || arg == "--symbol" || arg == "--output" || arg == "--header";
        if (takes_value) {
            if (i + 1 >= args.size()) {
                return make_error(std::string(arg) + " needs a value");
            }
            // The increment consumes the value, so the loop doesn't read it again as an option or
            // a file. Whatever follows the option is taken, even text that starts with "--".
            const std::string value(args[++i]);
            if (arg == "--dir") {
                options.dir = value;
            } else if (arg == "--symbol") {
                options.symbol = value;
            } else if (arg == "--output") {
                options.output = value;
            } else {
                options.header = value;
            }
        } else if (arg.starts_with("--")) {
            return make_error("unknown option " + std::string(arg));
        } else {
            options.files.emplace_back(arg);
        }
    }
    if (options.dir.empty() || options.symbol.empty() || options.output.empty()) {
        return make_error("--dir, --symbol and --output are required");
    }
    return options;
}

// Relative, no "." or ".." segments: keys must name files inside the folder.
bool is_plain_relative_path(const std::string& path) {
    // Backslashes are refused because the path goes into the table key as written, and keys use
    // "/" as separator.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    // "js/app.js" passes, "js/../app.js" fails on its second segment. A trailing slash as in "js/"
    // makes the iteration end with an empty segment, which is refused too.
    for (const fs::path& segment : fs::path(path)) {
        if (segment == "." || segment == ".." || segment.empty()) {
            return false;
        }
    }
    return true;
}

Result<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return make_error("cannot open " + path.string());
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) {
        return make_error("cannot read " + path.string());
    }
    return bytes.str();
}

// The comparison is case-sensitive, so "app.JS" gets no hash.
bool is_script(const std::string& path) {
    const std::string extension = fs::path(path).extension().string();
    return extension == ".js" || extension == ".mjs";
}

Result<void> write_file_replacing(const fs::path& path, const std::string& text) {
    // The temporary name sits beside the target, which keeps the rename within one directory.
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffered text, so a full disk may show up just here; the stream
        // state has to be tested afterwards.
        out.close();
        if (!out) {
            return make_error("cannot write " + partial.string());
        }
    }
    std::error_code error;
    fs::rename(partial, path, error);
    if (error) {
        return make_error("cannot replace " + path.string() + ": " + error.message());
    }
    return zarn::success();
}

Result<void> run(const Options& options) {
    zarn::embed::TableSource table;
    table.symbol = options.symbol;
    table.header = options.header;
    fs::path folder = options.dir;
    // A folder given as "web/dist/" has an empty file name. Its parent path is "web/dist", so the
    // label becomes "dist/" with or without the trailing slash.
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    table.input_label = folder.filename().string() + "/";

    for (const std::string& relative : options.files) {
        if (!is_plain_relative_path(relative)) {
            return make_error("not a plain relative path: " + relative);
        }
        Result<std::string> bytes = read_file(options.dir / relative);
        if (!bytes) {
            return bytes.error();
        }
        Result<std::vector<std::uint8_t>> compressed = zarn::embed::brotli_compress(*bytes);
        if (!compressed) {
            return make_error(relative + ": " + compressed.error().message);
        }
        if (is_script(relative)) {
            // The hash covers the uncompressed bytes, since a browser checks a script's hash after
            // undoing the content encoding.
            table.script_hashes.push_back(zarn::embed::sha256_hash_source(*bytes));
        }
        table.files.push_back({"/" + relative, std::move(compressed).value()});
    }

    Result<std::string> source = zarn::embed::generate_table_source(table);
    if (!source) {
        return source.error();
    }
    return write_file_replacing(options.output, *source);
}

}  // namespace

int main(int argc, char** argv) {
    Result<Options> options = parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "zarn_embed_assets: %s\n", options.error().message.c_str());
        // Exit status 2 means a bad command line, 1 a failure while processing.
        return 2;
    }
    Result<void> done = run(*options);
    if (!done) {
        std::fprintf(stderr, "zarn_embed_assets: %s\n", done.error().message.c_str());
        return 1;
    }
    return 0;
}
