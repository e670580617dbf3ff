#pragma once
// The window-state service, named "window-state" on the page bridge.

#include <cstdint>

#include "shell/app/service.h"

namespace zarn::services {

class WindowStateService : public app::Service {
public:
    std::string_view name() const override { return "window-state"; }
    Result<void> save_states(std::uint32_t /*aspects*/) { return success(); }
};

}  // namespace zarn::services
