#pragma once
// The link-opening service, named "shell" on the page bridge. It adds its
// page API (the member `shell` of the bridge's global object) to every page.

#include "shell/app/service.h"

namespace zarn::services {

class OpenerService : public app::Service {
public:
    std::string_view name() const override { return "shell"; }
};

}  // namespace zarn::services
