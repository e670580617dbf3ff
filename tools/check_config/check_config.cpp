// Build-time check of the application configuration: the same reader the
// program uses at start-up, so a typo or a bad version fails the build.
//
//   zarn_check_config <config.json> <stamp file>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "shell/app/app_config_parser.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zarn_check_config <config.json> <stamp>\n");
        return 1;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "zarn_check_config: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto config = zarn::app::parse_app_config(text.str());
    if (!config) {
        std::fprintf(stderr, "%s: %s\n", argv[1], config.error().message.c_str());
        return 1;
    }
    auto package = zarn::app::package_info_of(*config);
    if (!package) {
        std::fprintf(stderr, "%s: %s\n", argv[1], package.error().message.c_str());
        return 1;
    }
    std::ofstream(argv[2]) << "ok\n";
    return 0;
}
