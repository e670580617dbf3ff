#pragma once
// The settings a program is built with: where the hosted application lives,
// which program opens external addresses and, in test builds only, a
// certificate to trust for the hosted host. The executable's entry fills
// them from values fixed at build time (see desktop/program_settings.h.in),
// so test programs can be built from the same library with other values.

#include <functional>
#include <string>

#include "shell/acl/grant_table.h"
#include "shell/core/result.h"

namespace zarn::desktop {

struct BuildSettings {
    std::string hosted_app_url;   // an https origin with no path, verbatim
    std::string hosted_app_host;  // its host, for the test certificate
    std::string opener_program;
    std::string test_trusted_certificate;  // PEM text; empty outside test builds
    // Builds the permission table resolved for this program's origins.
    std::function<Result<acl::GrantTable>()> permission_grants;
};

}  // namespace zarn::desktop
