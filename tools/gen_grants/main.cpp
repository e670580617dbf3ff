// zarn_gen_grants: resolves capabilities against permission manifests at
// build time and writes the permission table as C++.
//
//   zarn_gen_grants --capability FILE [--capability FILE ...]
//                   --manifest FILE [--manifest FILE ...]
//                   [--define NAME=VALUE ...]
//                   --symbol QUALIFIED::NAME
//                   --header OUT.h --source OUT.cpp
//
// Any error (unknown permission or manifest, malformed file) is printed as
// one line naming the file and the identifier, and the exit status is 1.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gen_grants/capability.h"
#include "tools/gen_grants/emitter.h"
#include "tools/gen_grants/manifest.h"
#include "tools/gen_grants/resolver.h"

namespace {

using namespace zarn::gen_grants;

// Drives the generator from command line to written files. parse_arguments checks the options and
// the symbol before any input is opened; run then loads the manifests, loads the capabilities with
// the given definitions, resolves the two against each other and emits a header and a source.
// Nothing is written until resolution has succeeded, so a bad input leaves earlier outputs alone.
// Errors travel up as results and are printed in main.
struct Arguments {
    std::vector<std::filesystem::path> capabilities;
    std::vector<std::filesystem::path> manifests;
    Definitions definitions;
    std::string symbol;
    std::filesystem::path header;
    std::filesystem::path source;
};

zarn::Result<Arguments> parse_arguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Each option takes a value, so this test can come before the name is looked at. As a
        // result, an unknown option in last place is reported as needing a value.
        if (i + 1 >= argc) {
            return zarn::make_error("option " + std::string(option) + " needs a value");
        }
        const std::string value = argv[++i];
        if (option == "--capability") {
            arguments.capabilities.emplace_back(value);
        } else if (option == "--manifest") {
            arguments.manifests.emplace_back(value);
        } else if (option == "--define") {
            // The split is at the first "=", so "A=b=c" defines A as "b=c" and "A=" defines it as
            // empty. "=b" is refused for lack of a name.
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                return zarn::make_error("--define takes NAME=VALUE, not '" + value + "'");
            }
            // Repeating a name replaces its earlier value, whereas repeated --capability and
            // --manifest options add up.
            arguments.definitions[value.substr(0, equals)] = value.substr(equals + 1);
        } else if (option == "--symbol") {
            arguments.symbol = value;
        } else if (option == "--header") {
            arguments.header = value;
        } else if (option == "--source") {
            arguments.source = value;
        } else {
            return zarn::make_error("unknown option " + std::string(option));
        }
    }
    if (arguments.capabilities.empty() || arguments.manifests.empty() || arguments.symbol.empty() ||
        arguments.header.empty() || arguments.source.empty()) {
        return zarn::make_error(
            "usage: zarn_gen_grants --capability FILE... --manifest FILE... "
            "[--define NAME=VALUE...] --symbol NAME --header OUT.h --source OUT.cpp");
    }
    if (auto symbol = check_symbol(arguments.symbol); !symbol) {
        return std::move(symbol).error();
    }
    return arguments;
}

// Writes straight to the target, creating its folder first if needed. The target is truncated on
// opening, so a failed write can leave it incomplete.
zarn::Result<void> write_file(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    if (file.has_parent_path()) {
        // The error code isn't examined: if the folder couldn't be created, opening the file fails
        // and the stream test below reports it.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Buffered text may reach the disk only at close, so the state is tested after it.
    stream.close();
    if (!stream) {
        return zarn::make_error(file.string() + ": cannot be written");
    }
    return zarn::success();
}

// Inputs are loaded in command-line order, and that order carries through to the resolved grants.
zarn::Result<void> run(const Arguments& arguments) {
    std::vector<Manifest> manifests;
    for (const auto& file : arguments.manifests) {
        auto manifest = load_manifest(file);
        if (!manifest) {
            return std::move(manifest).error();
        }
        manifests.push_back(std::move(manifest).value());
    }
    std::vector<Capability> capabilities;
    for (const auto& file : arguments.capabilities) {
        auto capability = load_capability(file, arguments.definitions);
        if (!capability) {
            return std::move(capability).error();
        }
        capabilities.push_back(std::move(capability).value());
    }
    auto table = resolve(capabilities, manifests);
    if (!table) {
        return std::move(table).error();
    }
    EmitOptions options;
    options.symbol = arguments.symbol;
    // Only the file name is used, so the generated source doesn't depend on where the output
    // folder lies. The folder of the header must therefore be on the include path or be the
    // source's own.
    options.header_include = arguments.header.filename().string();
    // The folder and file name: enough to find the file, and the same on
    // every machine.
    const auto short_name = [](const std::filesystem::path& file) {
        // For example "a/shell/main.json" becomes "shell/main.json"; the generic form uses "/" on
        // Windows too.
        return (file.parent_path().filename() / file.filename()).generic_string();
    };
    for (const auto& file : arguments.capabilities) {
        options.inputs.push_back(short_name(file));
    }
    for (const auto& file : arguments.manifests) {
        options.inputs.push_back(short_name(file));
    }
    if (auto written = write_file(arguments.header, emit_header(options)); !written) {
        return written;
    }
    // The source goes last: the build treats it as the step's output, so a
    // failure part-way leaves no fresh-looking source behind.
    return write_file(arguments.source, emit_source(*table, options));
}

}  // namespace

// A bad command line and a failed run both end with status 1.
int main(int argc, char** argv) {
    auto arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::cerr << "zarn_gen_grants: " << arguments.error().message << "\n";
        return 1;
    }
    if (auto done = run(*arguments); !done) {
        std::cerr << "zarn_gen_grants: " << done.error().message << "\n";
        return 1;
    }
    return 0;
}
