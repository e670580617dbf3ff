#pragma once
// Which new-window requests may hand their address to the desktop's opener.
// A page reaches the opener through a new window (the page script's
// window.open fallback, a target="_blank" navigation no script took) only
// on the terms of its own `open` call: the request must come from the top
// frame of the hosted application or of a local page, and the address must
// pass the open pattern. Anything else (a frame inside the page, a page of
// another origin, a request the backend cannot place) is dropped.
//
// Pure values; any thread.

#include <optional>
#include <string>
#include <string_view>

#include "shell/acl/page_origin.h"
#include "shell/platform/new_window_request.h"

namespace zarn::services::opener {

// Where the page that asked comes from.
enum class RequestingOrigin {
    Hosted,   // the hosted application's origin (scheme, host and port)
    Local,    // the shell's own local pages
    Foreign,  // an http or https page of any other origin
    Other,    // no address, or one without a web origin (about:, data:, file:, ...)
};

enum class OpenPatternMatch { Passes, Fails };

// The rule itself: top frame, hosted or local, address within the pattern.
bool may_open_new_window(platform::RequestingFrame frame, RequestingOrigin origin, OpenPatternMatch pattern);

// Places the address of a requesting page.
class RequestingOriginRule {
public:
    // `hosted_origin`: the hosted application's address (only its origin
    // counts); empty when there is none, so no page is Hosted.
    explicit RequestingOriginRule(std::string_view hosted_origin);

    RequestingOrigin origin_of(std::string_view page_url) const;

private:
    std::string hosted_origin_;  // serialized, or empty
    std::optional<acl::LocalPageBase> local_base_;
};

}  // namespace zarn::services::opener
