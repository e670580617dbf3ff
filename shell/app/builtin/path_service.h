#pragma once
// The built-in "path" service: POSIX path operations on strings (basename,
// dirname, extname, is_absolute, join, normalize, resolve) and the
// application's and user's directories by name (resolve_directory). The
// string rules live in shell/app/paths/posix_path.h and the directory rules
// in shell/app/paths/base_directories.h, applied to the application's
// directory environment, read at each call. Main thread only, checked at
// each command.

#include "shell/app/paths/base_directories.h"
#include "shell/app/service.h"

namespace zarn::app {

class PathService : public Service {
public:
    std::string_view name() const override { return "path"; }
    bool handle_command(App& app, std::string_view command, CommandCall& call) override;

private:
    Result<nlohmann::json> run(App& app, std::string_view command, const CommandCall& call) const;
    Result<nlohmann::json> resolve_directory(App& app, std::string_view command, const CommandCall& call) const;
};

}  // namespace zarn::app
