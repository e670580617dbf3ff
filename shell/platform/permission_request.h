#pragma once
// A page's request for a permission (a sensor, a device, a browser feature)
// as a backend reports it to the shell, which answers grant or deny.

#include <string>

namespace zarn::platform {

enum class PermissionKind {
    Geolocation,
    UserMedia,      // camera and microphone
    ScreenCapture,  // the screen or a window of it
    Notifications,  // desktop notifications
    PointerLock,
    ClipboardRead,
    MediaKeySystem,     // encrypted media playback
    DeviceInfo,         // the names of cameras and microphones
    WebsiteDataAccess,  // a frame's storage under another site
    Unknown,            // a kind this shell does not know: always denied
};

struct PermissionRequest {
    PermissionKind kind = PermissionKind::Unknown;
    // The origin that asks, serialized ("https://host:port"), as far as the
    // backend can vouch for it; empty when it cannot.
    std::string origin;
};

// A short name for logs and tests.
constexpr const char* permission_kind_name(PermissionKind kind) {
    switch (kind) {
        case PermissionKind::Geolocation: return "geolocation";
        case PermissionKind::UserMedia: return "camera/microphone";
        case PermissionKind::ScreenCapture: return "screen capture";
        case PermissionKind::Notifications: return "notifications";
        case PermissionKind::PointerLock: return "pointer lock";
        case PermissionKind::ClipboardRead: return "clipboard read";
        case PermissionKind::MediaKeySystem: return "media key system";
        case PermissionKind::DeviceInfo: return "device info";
        case PermissionKind::WebsiteDataAccess: return "website data access";
        case PermissionKind::Unknown: break;
    }
    return "unknown";
}

}  // namespace zarn::platform
