// The application gives each window a recovery when its pages include the
// offline page, and passes the system's network reports to all of them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "shell/app/app_builder.h"
#include "shell/assets/embedded_assets.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/test_description.h"

namespace zarn::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Only the paths matter here: nothing is served.
constexpr std::array<assets::EmbeddedFile, 2> kWithOfflinePage = {assets::EmbeddedFile{"/index.html", {}},
                                                                  assets::EmbeddedFile{"/offline.html", {}}};
// Differs from the list above in lacking "/offline.html", the one thing that decides whether a
// window gets a recovery.
constexpr std::array<assets::EmbeddedFile, 1> kWithoutOfflinePage = {assets::EmbeddedFile{"/index.html", {}}};
const assets::EmbeddedAssets kPagesWithOfflinePage{kWithOfflinePage, {}, {}};
const assets::EmbeddedAssets kPagesWithoutOfflinePage{kWithoutOfflinePage, {}, {}};

// Builds the application on a fake platform with the given pages, so both tests differ in their
// pages and nothing else.
struct Session {
    platform::FakePlatform platform;
    // Declared after the platform, so it is destroyed first, while the platform it was built on
    // still exists.
    std::unique_ptr<App> app;

    explicit Session(const assets::EmbeddedAssets& pages) {
        AppDescription description = testing::make_test_description({.main_window = testing::MainWindow::Added});
        // The description holds a pointer, so the pages must outlive the application; the two sets
        // above live as long as the program.
        description.pages = &pages;
        AppBuilder builder;
        builder.enable_default_menu(false);
        app = std::move(builder.build(platform, std::move(description))).value();
    }

    // Runs the loop; `body` runs once the window is there.
    void run(const std::function<void(platform::FakeWindow&)>& body) {
        (void)app->run([this, body](App& a, const RunEvent& event) {
            // The body looks at the window "main", so it waits for the ready event and skips the
            // others.
            if (!std::holds_alternative<ReadyEvent>(event)) return;
            body(*platform.window("main"));
            a.exit(0);
        });
    }
};

TEST(AppRecovery, AWindowFallsBackToTheOfflinePageWhenThePagesHaveOne) {
    Session with(kPagesWithOfflinePage);
    with.run([&](platform::FakeWindow& window) {
        window.emit_page_load({"zarn://localhost/index.html", platform::PageLoadStage::Started});
        // True means the recovery has taken the failure over, so the engine is not to show its own
        // error page.
        EXPECT_TRUE(window.emit_load_failure({"https://app.example/", platform::LoadFailureKind::Unreachable, ""}));
        // Stops the body before the script is read by index. It leaves just the body; run still
        // asks the application to exit.
        ASSERT_EQ(window.evaluated_scripts().size(), 1u);
        EXPECT_THAT(window.evaluated_scripts()[0],
                    StartsWith("window.location.replace(\"zarn://localhost/offline.html?reason=unreachable&"));

        // The system's network report reaches the window's recovery.
        window.emit_page_load({"zarn://localhost/offline.html?reason=unreachable", platform::PageLoadStage::Started});
        with.platform.loop().on_network_changed(true);
        // The offline page's own script came first, so the newest one is read: it goes back to the
        // address that failed, not to the local page loaded before it.
        EXPECT_EQ(window.evaluated_scripts().back(), "window.location.replace(\"https://app.example/\");");

        window.emit_page_load({"https://app.example/", platform::PageLoadStage::Started});
        with.platform.loop().on_network_process_exited();
        window.emit_web_process_exit(platform::WebProcessExit::Crashed);
        window.emit_web_process_exit(platform::WebProcessExit::Crashed);
        // Three process exits in a row give three navigations in this order: two reloads, then the
        // offline page with the reason "crashed" in place of a third reload. These go through the
        // window's navigation, not through a script, as a page whose process is gone cannot run
        // one.
        EXPECT_THAT(window.navigations(),
                    ElementsAre("reload", "reload", StartsWith("load zarn://localhost/offline.html?reason=crashed")));
    });
}

TEST(AppRecovery, WithoutAnOfflinePageTheEngineKeepsItsOwnErrorPage) {
    Session without(kPagesWithoutOfflinePage);
    without.run([&](platform::FakeWindow& window) {
        // False hands the failure back to the engine, which then shows its own error page.
        EXPECT_FALSE(window.emit_load_failure({"https://app.example/", platform::LoadFailureKind::Unreachable, ""}));
        window.emit_web_process_exit(platform::WebProcessExit::Crashed);
        without.platform.loop().on_network_changed(true);
        // A failed load, a crash and a network report have all come by now, and none of them may
        // have moved the window, by script or by navigation.
        EXPECT_THAT(window.evaluated_scripts(), IsEmpty());
        EXPECT_THAT(window.navigations(), IsEmpty());
    });
}

}  // namespace
}  // namespace zarn::app
