#pragma once
// A page's request for a new window or browsing context (a target="_blank"
// navigation, window.open), as a backend reports it. The backend never opens
// one; it says which frame asked and from which address, so the shell can
// decide whether the address may leave the application at all.

#include <string>

namespace zarn::platform {

enum class RequestingFrame {
    Top,  // the web view's main frame
    Sub,  // a frame inside the page (an iframe)
    // The backend could not tell which frame asked (no user input in the
    // view led to the request).
    Unknown,
};

struct NewWindowRequest {
    std::string url;  // the address asked for, the engine's canonical form
    RequestingFrame frame = RequestingFrame::Unknown;
    // The address of the frame that asked; empty when unknown.
    std::string page_url;
};

}  // namespace zarn::platform
