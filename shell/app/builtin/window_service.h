#pragma once
// The built-in "window" service: page commands that query and change the
// calling window, or the window named by the argument "label" when the
// call's grants cover it (target_window.h), and that ask about the desktop:
// the windows, the monitors and the pointer.

#include "shell/app/service.h"

namespace zarn::app {

class WindowService : public Service {
public:
    std::string_view name() const override { return "window"; }
    bool handle_command(App& app, std::string_view command, CommandCall& call) override;
};

}  // namespace zarn::app
