#pragma once
// The built-in "app" service: the application's name, version and
// identifier, and the shell's own version.

#include "shell/app/service.h"

namespace zarn::app {

inline constexpr const char* kShellVersion = "0.1.0";

class AppService : public Service {
public:
    std::string_view name() const override { return "app"; }
    bool handle_command(App& app, std::string_view command, CommandCall& call) override;
};

}  // namespace zarn::app
