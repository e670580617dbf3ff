// What the bridge test page must report for its path and image calls.

#include <cstdlib>
#include <string>

#include "tests/page/bridge/expectations.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

// Both wrappers build the same kind of record and differ in the ok flag; a refusal carries its
// message as the value.
json ok(const json& value) { return answered(true, value); }
json refused(const std::string& text) { return answered(false, text); }

// The temporary directory as this process's environment names it.
std::string temp_directory() {
    const char* tmpdir = std::getenv("TMPDIR");
    // An unset, empty or relative TMPDIR falls back to /tmp. Trailing slashes are then dropped, so
    // "/var/tmp//" becomes "/var/tmp"; the size check keeps a bare "/" from becoming empty.
    std::string dir = tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

void add_path_image_expectations(std::vector<Expectation>& list) {
    // Braced lists become JSON by their form: pairs that start with a string make an object, as
    // for the sizes, and plain numbers make an array, as for the 8 rgba bytes of a 2x1 image (2 x
    // 1 x 4). The frozen BaseDirectory case is a bare string, so the page must report it without
    // the answer record around it.
    const std::vector<std::pair<std::string, json>> cases = {
        {"path join", ok("a/c")},
        {"path basename with ext", ok("y")},
        {"path normalize a number",
         refused("invalid args `path` for command `normalize`: invalid type: integer `5`, expected a string")},
        {"path BaseDirectory frozen", "appConfig"},
        {"path temp directory", ok(temp_directory() + "/a/b.txt")},
        {"path appConfig under identifier", ok(true)},
        {"path climbing out",
         refused("invalid args `path` for command `resolve_directory`: the path leads outside the home directory")},
        {"path unknown directory",
         refused("invalid args `directory` for command `resolve_directory`: unknown directory string \"Downloads\", "
                 "expected one of config, data, localData, cache, state, runtime, home, desktop, document, download, "
                 "picture, audio, video, template, publicShare, temp, appConfig, appData, appLocalData, appCache, "
                 "appLog")},
        {"image new", ok("number")},
        {"image new size", ok({{"width", 2}, {"height", 1}})},
        {"image new rgba", ok({255, 0, 0, 255, 0, 0, 255, 128})},
        {"image new wrong length",
         refused(
             "invalid args `rgba` for command `new`: expected 4 bytes (width x height x 4) for a 1x1 image, got 3")},
        {"image from PNG bytes", ok("number")},
        {"image from PNG raw payload", ok("number")},
        {"image from PNG bytes size", ok({{"width", 3}, {"height", 2}})},
        {"image from GIF bytes", refused("unsupported image format: expected PNG or JPEG")},
        {"image from a directory", refused("image path `/` is not a regular file")},
        {"resources close", ok(nullptr)},
        {"image size after close", refused("image resource <rid> not found")},
    };
    // match keeps its default, Exact, so the refusal texts above must equal the reported ones
    // character for character; rewording an error message means changing its case here too.
    for (const auto& [key, record] : cases) list.push_back({"/pathImage", key, record});
}

}  // namespace zarn::pagetest
