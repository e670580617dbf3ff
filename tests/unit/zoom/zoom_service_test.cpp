// The zoom service on the fake backend: a saved level reaches the view
// before the window is shown, gestures move it and are written after a
// pause or at exit, and a bad or unwritable file changes nothing else.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/zoom/zoom_service.h"
#include "shell/app/app.h"
#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/fake_directory_environment.h"
#include "tests/support/test_description.h"
#include "tests/unit/window_state/temp_dir.h"

namespace zarn::services {
namespace {

using namespace std::chrono_literals;
using platform::ZoomChange;
using ::testing::ElementsAre;

// An application with the zoom service and one window "main", its
// configuration directory in a fresh temporary directory.
class ZoomHarness {
public:
    std::string app_dir() const { return dir_.path() + "/config/to.zarn.test"; }
    std::string file_path() const { return app_dir() + "/.zoom-state.json"; }

    void write_file(const std::string& content) const {
        std::filesystem::create_directories(app_dir());
        std::ofstream(file_path(), std::ios::binary | std::ios::trunc) << content;
    }
    std::optional<std::string> read_file() const {
        std::ifstream in(file_path(), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Builds and runs the app; `scenario` runs while the window is open,
    // then the loop ends and the exit hooks run.
    void run(const std::function<void()>& scenario = {}) {
        auto description = testing::make_test_description({.main_window = testing::MainWindow::Added});
        auto service = std::make_unique<ZoomService>();
        service_ = service.get();
        app::AppBuilder builder;
        builder.enable_default_menu(false).directory_environment(directories_.view()).add_service(std::move(service));
        auto built = builder.build(platform_, std::move(description));
        if (!built) throw std::runtime_error("build failed: " + built.error().message);
        app_ = std::move(built).value();
        (void)app_->run([this, &scenario](app::App&, const app::RunEvent& event) {
            if (std::holds_alternative<app::ReadyEvent>(event) && scenario) platform_.post(scenario);
        });
    }

    platform::FakePlatform& platform() { return platform_; }
    platform::FakeWindow& window() { return *platform_.window("main"); }
    ZoomService& service() { return *service_; }
    // The backend log's zoom and show entries, in order.
    std::vector<std::string> zoom_log() {
        std::vector<std::string> entries;
        std::copy_if(platform_.log().begin(), platform_.log().end(), std::back_inserter(entries),
                     [](const std::string& e) { return e.starts_with("zoom ") || e.starts_with("show "); });
        return entries;
    }
    void press(ZoomChange change, int times = 1) {
        for (int i = 0; i < times; ++i) window().request_zoom(change);
    }

    app::App& app() { return *app_; }
    // The user's environment the app finds its folders in.
    testing::FakeDirectoryEnvironment& directories() { return directories_; }
    const testing::TempDir& temp_dir() const { return dir_; }

private:
    testing::TempDir dir_;
    testing::FakeDirectoryEnvironment directories_ = testing::config_home_only(dir_.path() + "/config");
    platform::FakePlatform platform_;
    std::unique_ptr<app::App> app_;
    ZoomService* service_ = nullptr;
};

TEST(ZoomService, ASavedLevelReachesTheViewBeforeTheWindowIsShown) {
    ZoomHarness h;
    h.write_file(R"({"main": 1.5})");
    h.run();
    EXPECT_THAT(h.zoom_log(), ElementsAre("zoom main 1.5", "show main"));
    EXPECT_EQ(h.read_file(), R"({"main": 1.5})");  // nothing changed: not written
}

TEST(ZoomService, AnOddSavedLevelStartsOnTheNearestStep) {
    ZoomHarness h;
    h.write_file(R"({"main": 1.3})");
    h.run([&] { h.press(ZoomChange::In); });
    EXPECT_THAT(h.zoom_log(), ElementsAre("zoom main 1.25", "show main", "zoom main 1.5"));
}

TEST(ZoomService, GesturesStepTheViewAndAPauseWritesThemOnce) {
    ZoomHarness h;
    h.run([&] {
        h.press(ZoomChange::In, 2);
        EXPECT_DOUBLE_EQ(h.window().state().zoom, 1.25);
        EXPECT_FALSE(h.read_file());  // not before the pause
        h.platform().advance(500ms);
        EXPECT_EQ(h.read_file(), "{\n  \"main\": 1.25\n}");
        h.press(ZoomChange::Out, 20);
        EXPECT_DOUBLE_EQ(h.window().state().zoom, 0.5);
        h.press(ZoomChange::Reset);
        h.platform().advance(500ms);
        EXPECT_EQ(h.read_file(), "{\n  \"main\": 1.0\n}");
    });
    // Only steps that changed something reached the view: none past 50%.
    EXPECT_EQ(std::count(h.platform().log().begin(), h.platform().log().end(), "zoom main 0.5"), 1);
}

TEST(ZoomService, TheExitWritesAChangeThePauseHasNotYet) {
    ZoomHarness h;
    h.run([&] { h.press(ZoomChange::Out); });
    EXPECT_EQ(h.read_file(), "{\n  \"main\": 0.9\n}");
}

TEST(ZoomService, ABadFileStartsAt100PercentAndIsReplacedOnlyOnTheNextChange) {
    const char* cases[] = {"{\"main\": ", R"({"main": "big"})", R"({"main": 9})", R"([1.5])", "\xff\xfe"};
    for (const char* bad : cases) {
        SCOPED_TRACE(bad);
        ZoomHarness h;
        h.write_file(bad);
        h.run([&] {
            EXPECT_DOUBLE_EQ(h.window().state().zoom, 1.0);
            h.press(ZoomChange::Reset);  // already at 100%: no change
            h.platform().advance(1s);
            EXPECT_EQ(h.read_file(), bad);
            h.press(ZoomChange::In);
            h.platform().advance(1s);
            EXPECT_EQ(h.read_file(), "{\n  \"main\": 1.1\n}");
        });
        EXPECT_THAT(h.zoom_log(), ElementsAre("show main", "zoom main 1.1"));
    }
}

TEST(ZoomService, AnUnreadableFileIsIgnoredAndLeftInPlace) {
    ZoomHarness h;
    // A directory in the file's place: no user, root included, reads it.
    std::filesystem::create_directories(h.file_path());
    h.run();
    EXPECT_THAT(h.zoom_log(), ElementsAre("show main"));
    EXPECT_TRUE(std::filesystem::is_directory(h.file_path()));
}

TEST(ZoomService, AFileThatCannotBeWrittenLeavesTheLevelInPlace) {
    ZoomHarness h;
    // A plain file where the configuration directory should be: no user,
    // root included, can create the directory or write under it.
    std::filesystem::create_directories(std::filesystem::path(h.app_dir()).parent_path());
    std::ofstream(h.app_dir()) << "in the way";
    h.run([&] {
        h.press(ZoomChange::In);
        h.platform().advance(1s);
        EXPECT_FALSE(h.service().save().ok());
        h.press(ZoomChange::In);
        EXPECT_DOUBLE_EQ(h.window().state().zoom, 1.25);
    });
    EXPECT_DOUBLE_EQ(h.service().level("main"), 1.25);
}

TEST(ZoomService, AViewThatRefusesAStepKeepsItsLevel) {
    ZoomHarness h;
    h.run([&] {
        h.window().fail("set_zoom");
        h.press(ZoomChange::In);
    });
    EXPECT_DOUBLE_EQ(h.service().level("main"), 1.0);
    EXPECT_FALSE(h.read_file());
}

TEST(ZoomService, KeepsItsFileInTheFolderThePageApiNames) {
    // A relative $XDG_CONFIG_HOME is no folder: the file goes under $HOME.
    ZoomHarness h;
    h.directories().variables = {{"HOME", h.temp_dir().path()}, {"XDG_CONFIG_HOME", "config"}};
    h.run([&] {
        h.press(ZoomChange::In);
        ASSERT_TRUE(h.service().save().ok());
        auto folder = h.app().config_directory();
        ASSERT_TRUE(folder.ok());
        EXPECT_EQ(*folder, h.temp_dir().path() + "/.config/to.zarn.test");
        EXPECT_TRUE(std::filesystem::exists(*folder + "/.zoom-state.json"));
    });
}

}  // namespace
}  // namespace zarn::services
