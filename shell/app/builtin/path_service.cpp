/*
 * Answers page commands about paths. handle_command claims a command by its name, checks the
 * thread and then replies with what run returns, a value or an error message. run picks the
 * operation: basename, join and resolve read their own arguments, the other operations on one path
 * go through on_path, and resolve_directory is the last branch. The rules for path text are calls
 * into paths; added here are the argument reading, the process's current directory and the checks
 * on a path relative to a named directory. Nothing is kept between calls.
 */
#include "shell/app/builtin/path_service.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>

#include "shell/app/app.h"
#include "shell/app/command_args.h"
#include "shell/app/command_array_args.h"
#include "shell/app/paths/posix_path.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// getcwd reports ERANGE when the buffer is too small, so the buffer doubles from 256 bytes and the
// call is repeated. A buffer of 1048576 bytes may still double once; if 2097152 bytes are not
// enough either, the error is returned, as is any other errno at once.
Result<std::string> current_directory() {
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return make_error(std::string("cannot read the current directory: ") + std::strerror(errno));
        buffer.resize(buffer.size() * 2);
    }
    // getcwd fills in a C string; without this cut the result would keep the buffer's trailing NUL
    // characters and carry them into the resolved path.
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// Applies `operation` to the string argument "path".
template <class Operation>
Result<json> on_path(std::string_view command, const CommandCall& call, Operation operation) {
    auto path = required_string_arg(call, command, "path");
    if (!path) return std::move(path).error();
    return json(operation(*path));
}

}  // namespace

bool PathService::handle_command(App& app, std::string_view command, CommandCall& call) {
    static constexpr std::string_view kCommands[] = {"basename", "dirname",   "extname", "is_absolute",
                                                     "join",     "normalize", "resolve", "resolve_directory"};
    if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) return false;
    // The environment is read without a lock, so only one thread may do it.
    app.affinity().check("PathService::handle_command");
    auto answer = run(app, command, call);
    if (answer) call.reply.resolve(*answer);
    else call.reply.reject(answer.error().message);
    return true;
}

Result<json> PathService::run(App& app, std::string_view command, const CommandCall& call) const {
    if (command == "basename") {
        auto path = required_string_arg(call, command, "path");
        if (!path) return std::move(path).error();
        auto ext = optional_string_arg(call, command, "ext");
        if (!ext) return std::move(ext).error();
        return json(paths::basename(*path, ext->value_or("")));
    }
    if (command == "dirname") return on_path(command, call, [](const std::string& p) { return paths::dirname(p); });
    if (command == "extname") return on_path(command, call, [](const std::string& p) { return paths::extname(p); });
    if (command == "is_absolute")
        return on_path(command, call, [](const std::string& p) { return paths::is_absolute(p); });
    if (command == "normalize") return on_path(command, call, [](const std::string& p) { return paths::normalize(p); });
    if (command == "join" || command == "resolve") {
        auto parts = required_string_array_arg(call, command, "paths");
        if (!parts) return std::move(parts).error();
        if (command == "join") return json(paths::join(*parts));
        // Read after the join branch, so join still works when the current directory cannot be
        // read.
        auto cwd = current_directory();
        if (!cwd) return std::move(cwd).error();
        return json(paths::resolve(*parts, *cwd));
    }
    // The list in handle_command leaves one name for this line. A name added there without a
    // branch above would be run as resolve_directory.
    return resolve_directory(app, command, call);
}

Result<json> PathService::resolve_directory(App& app, std::string_view command, const CommandCall& call) const {
    auto name = required_string_arg(call, command, "directory");
    if (!name) return std::move(name).error();
    auto directory = paths::base_directory_named(*name);
    if (!directory) {
        return make_error(invalid_args_text("directory", command,
                                            "unknown directory " + describe_json_value(json(*name)) +
                                                ", expected one of " + paths::base_directory_names()));
    }
    auto path = optional_string_arg(call, command, "path");
    if (!path) return std::move(path).error();
    std::string relative = path->value_or("");
    // A std::string may hold a NUL, but system calls stop reading at it, so the path checked here
    // and the path later opened could differ.
    if (relative.find('\0') != std::string::npos)
        return make_error(invalid_args_text("path", command, "the path contains a NUL character"));
    if (paths::is_absolute(relative))
        return make_error(invalid_args_text("path", command, "the path must be relative to the directory"));
    if (!paths::stays_inside(relative)) {
        return make_error(invalid_args_text(
            "path", command,
            "the path leads outside the " + std::string(paths::base_directory_name(*directory)) + " directory"));
    }

    // Located after the argument checks, so a bad path is refused with its own message even when
    // the directory cannot be found.
    auto base =
        paths::locate_base_directory(*directory, app.directory_environment(), app.description().config.identifier);
    if (!base) return std::move(base).error();
    return json(paths::normalize_without_trailing_slash(paths::join({*base, relative})));
}

}  // namespace zarn::app
