#pragma once
// The directories a desktop application has, by the names page script uses
// ("config", "download", "appCache", ...), found by the freedesktop rules:
// the XDG base-directory variables with their defaults under $HOME, the
// user's named folders from user-dirs.dirs, $TMPDIR, and the application's
// own folders named after its identifier. Pure given its environment, which
// is injected so that tests can set it; any thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::app::paths {

enum class BaseDirectory {
    config,
    data,
    local_data,
    cache,
    state,
    runtime,
    home,
    desktop,
    document,
    download,
    picture,
    audio,
    video,
    template_,
    public_share,
    temp,
    app_config,
    app_data,
    app_local_data,
    app_cache,
    app_log,
};

// What the directories are found from.
struct DirectoryEnvironment {
    // An environment variable's value, nothing when it is unset.
    std::function<std::optional<std::string>(const std::string& name)> variable;
    // A file's text, nothing when it cannot be read.
    std::function<std::optional<std::string>(const std::string& path)> read_file;
};

// This process's environment and file system.
DirectoryEnvironment process_directory_environment();

// The directory called `name` ("appConfig"), nothing for an unknown name.
std::optional<BaseDirectory> base_directory_named(std::string_view name);
std::string_view base_directory_name(BaseDirectory directory);
// Every name, in declaration order, separated by ", ".
std::string base_directory_names();

// Where `directory` is: an absolute path without a trailing slash, which
// need not exist. Fails with "the <name> directory is not available on this
// system" when the environment does not give it (no $HOME, no
// $XDG_RUNTIME_DIR, a named folder that is not configured). `identifier`
// names the application's own folders.
Result<std::string> locate_base_directory(BaseDirectory directory, const DirectoryEnvironment& environment,
                                          std::string_view identifier);

}  // namespace zarn::app::paths
