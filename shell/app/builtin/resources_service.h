#pragma once
// The built-in "resources" service: `close` releases an object that page
// script created (a menu, a menu item, an image) by its id.

#include "shell/app/service.h"

namespace zarn::app {

class ResourcesService : public Service {
public:
    std::string_view name() const override { return "resources"; }
    bool handle_command(App& app, std::string_view command, CommandCall& call) override;
};

}  // namespace zarn::app
