// Pages get no permission but desktop notifications, and those only for
// the hosted application's exact origin; the application answers its
// windows' requests by that rule and hands the origin to the backend.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/app/app_builder.h"
#include "shell/app/permissions/page_permissions.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/test_description.h"

namespace zarn::app {
namespace {

using platform::PermissionKind;
using platform::PermissionRequest;
using ::testing::ElementsAre;

constexpr const char* kHosted = "https://app.example:8443";

// The list is written by hand, so a new kind must be added here, or the loops below pass over it.
constexpr std::array kAllKinds = {
    PermissionKind::Geolocation,    PermissionKind::UserMedia,   PermissionKind::ScreenCapture,
    PermissionKind::Notifications,  PermissionKind::PointerLock, PermissionKind::ClipboardRead,
    PermissionKind::MediaKeySystem, PermissionKind::DeviceInfo,  PermissionKind::WebsiteDataAccess,
    PermissionKind::Unknown,
};

struct OriginCase {
    const char* what;
    const char* origin;
    bool is_hosted;  // the hosted application's origin, however it is written
};

// The near misses each differ from the hosted origin in one respect: the port, the scheme, or the
// host. "evilapp.example" ends with the same letters, which a plain comparison of endings would
// let through. The local page is false as well: it may save files but gets no notifications.
const OriginCase kOrigins[] = {
    {"the hosted origin", "https://app.example:8443", true},
    {"a page of the hosted origin", "https://app.example:8443/news/today?x=1#top", true},
    {"the hosted origin in other letter case", "HTTPS://APP.example:8443", true},
    {"the hosted host on another port", "https://app.example:8444", false},
    {"the hosted host on the default port", "https://app.example", false},
    {"the hosted host over http", "http://app.example:8443", false},
    {"a subdomain of the hosted host", "https://news.app.example:8443", false},
    {"a host ending like the hosted one", "https://evilapp.example:8443", false},
    {"a foreign origin", "https://foreign.example", false},
    {"a local page", "zarn://localhost/index.html", false},
    {"an opaque origin", "data:text/html,hi", false},
    {"about:blank", "about:blank", false},
    {"no origin at all", "", false},
    {"not an address", "not a url", false},
};

TEST(PagePermissions, OnlyNotificationsForTheHostedOriginAreGranted) {
    const std::vector<std::string> notification_origins = {kHosted};
    // Crosses the 10 kinds with the 14 origins: of the 140 pairs, just the three spellings of the
    // hosted origin with notifications are expected to be granted.
    for (PermissionKind kind : kAllKinds) {
        for (const auto& origin : kOrigins) {
            const bool expected = kind == PermissionKind::Notifications && origin.is_hosted;
            // The kind and the origin are both printed, since all the pairs fail on this one line.
            EXPECT_EQ(grants_permission(PermissionRequest{kind, origin.origin}, notification_origins), expected)
                << platform::permission_kind_name(kind) << " from " << origin.what;
        }
    }
}

TEST(PagePermissions, NothingIsGrantedWithoutNotificationOrigins) {
    for (PermissionKind kind : kAllKinds) {
        // The list decides, not the address: the origin that is granted notifications above gets
        // nothing when the list is empty.
        EXPECT_FALSE(grants_permission(PermissionRequest{kind, kHosted}, {})) << platform::permission_kind_name(kind);
    }
}

TEST(PagePermissions, GrantableOriginsAreTupleOriginsWithoutRepeats) {
    // Port 443 is the default for https and is dropped, and the host is put in lower case, so the
    // first and third entries are the same origin and appear once. The path "/x" is cut off. The
    // zarn address, the empty string and "nonsense" give no origin of scheme, host and port, and
    // are left out. The rest keep their order.
    EXPECT_THAT(grantable_origins({"https://app.example:443/", "zarn://localhost/", "https://APP.example",
                                   "https://other.example:8443/x", "", "nonsense"}),
                ElementsAre("https://app.example", "https://other.example:8443"));
}

// The application answers each window's requests and tells the backend
// which origins it grants notifications ahead of asking.
TEST(PagePermissions, TheApplicationAnswersItsWindowsRequests) {
    platform::FakePlatform platform;
    AppDescription description = testing::make_test_description({.main_window = testing::MainWindow::Added});
    // Given with a trailing slash on purpose: the settings checked below must hold the bare
    // origin.
    description.notification_origins = {std::string(kHosted) + "/"};
    AppBuilder builder;
    builder.enable_default_menu(false);
    auto app = std::move(builder.build(platform, std::move(description))).value();
    // The backend gets the list at build time, before a window has asked for anything.
    EXPECT_THAT(platform.settings().notification_origins, ElementsAre(kHosted));

    std::vector<bool> answers;
    (void)app->run([&](App& a, const RunEvent& event) {
        // Other events are passed over, since the window is looked up by name and used at once.
        if (!std::holds_alternative<ReadyEvent>(event)) return;
        auto& window = *platform.window("main");
        // The same origin is used again below with other kinds, so a refusal there can come from
        // the kind alone.
        answers.push_back(window.emit_permission_request({PermissionKind::Notifications, kHosted}));
        answers.push_back(window.emit_permission_request({PermissionKind::Notifications, "https://foreign.example"}));
        answers.push_back(window.emit_permission_request({PermissionKind::Geolocation, kHosted}));
        answers.push_back(window.emit_permission_request({PermissionKind::Unknown, kHosted}));
        // Asks the loop to end; the answers are compared after run has returned.
        a.exit(0);
    });
    // The second answer is refused for its origin, the third and fourth for their kind.
    EXPECT_THAT(answers, ElementsAre(true, false, false, false));
}

}  // namespace
}  // namespace zarn::app
