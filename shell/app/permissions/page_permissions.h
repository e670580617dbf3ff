#pragma once
// What pages may have of the permissions they ask for. Everything is
// denied, every kind known today and any kind added later, except one
// grant: desktop notifications for the origins the application names (the
// hosted application's), matched exactly by scheme, host and port. A
// request whose origin is unknown, unparsable or opaque is denied.
//
// Pure functions; any thread.

#include <string>
#include <string_view>
#include <vector>

#include "shell/platform/permission_request.h"

namespace zarn::app {

// The serialized origin of `address` ("https://host[:port]", the default
// port left out); empty when it has no tuple origin (not a URL, "data:",
// "about:blank", "file:").
std::string tuple_origin(std::string_view address);

// Whether to grant `request`, given the origins allowed to show desktop
// notifications (addresses or origins; each is reduced to its origin).
bool grants_permission(const platform::PermissionRequest& request,
                       const std::vector<std::string>& notification_origins);

// The origins of `addresses` that can be granted anything, in order,
// without repeats; for a backend that grants ahead of asking.
std::vector<std::string> grantable_origins(const std::vector<std::string>& addresses);

}  // namespace zarn::app
