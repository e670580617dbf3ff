// Start-up and the run stages on the fake backend: the order of the build,
// when windows appear, the hooks' order, failures and exit codes.

#include <pthread.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/app/app_builder.h"
#include "shell/app/context_thread.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/test_description.h"

namespace zarn::app {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// A service that writes what happens to it into a shared journal.
class JournalService : public Service {
public:
    // The name is owned, while the journal and the platform are references that must outlive the
    // service. Both services of a harness share one journal, which is what makes their order
    // visible.
    JournalService(std::string name, std::vector<std::string>& journal, platform::FakePlatform& platform)
        : name_(std::move(name)), journal_(journal), platform_(platform) {}
    std::string_view name() const override { return name_; }
    // Records what already exists when a service is set up: the menu bar, and how many windows the
    // app has. The settings arrive as JSON text, "{}" for a service configured with an empty
    // object and "null" for one the configuration does not mention.
    Result<void> setup(App& app, const std::string& settings) override {
        bool menu_installed = platform_.menu_bar().has_value();
        journal_.push_back("setup " + name_ + " settings=" + settings + " menu=" + (menu_installed ? "yes" : "no") +
                           " windows=" + std::to_string(app.windows().size()));
        return success();
    }
    void on_window_created(App&, Window& window) override {
        auto visible = window.native().is_visible();
        // The query can fail, so its result is tested before it is read; a failure is written as
        // "no", like a hidden window.
        journal_.push_back("window " + window.label() + " visible=" + (visible && *visible ? "yes" : "no"));
    }
    void on_event(App&, const RunEvent& event) override { journal_.push_back(name_ + " " + event_name(event)); }

    // Static, so that a run-event hook can use the same names without a service at hand. Kinds of
    // event these tests do not look at all become "other".
    static std::string event_name(const RunEvent& event) {
        if (std::holds_alternative<ReadyEvent>(event)) return "ready";
        if (std::holds_alternative<ExitEvent>(event)) return "exit";
        if (std::holds_alternative<ExitRequestedEvent>(event)) return "exit-requested";
        if (std::holds_alternative<ReopenEvent>(event)) return "reopen";
        return "other";
    }

private:
    std::string name_;
    std::vector<std::string>& journal_;
    platform::FakePlatform& platform_;
};

// One configured window to be created, one that is not, and settings for only the first of the two
// services. The tests below count on each of these differences.
AppDescription description_with_main_window() {
    AppDescription description = testing::make_test_description(
        {.bridge_object = testing::BridgeObject::Global, .main_window = testing::MainWindow::Added});
    description.config.services["first"] = "{}";
    // Needs the main window that make_test_description was asked to add; front() on an empty list
    // would be undefined.
    WindowDefinition& main = description.config.windows.front();
    main.title = "Zarn";
    main.width = 1280;
    main.height = 800;
    WindowDefinition later;
    later.label = "later";
    // Configured but not to be created at start-up, so get_window("later") must find nothing when
    // the setup hook runs.
    later.create = false;
    // Adding an element may move the vector's contents and leave the reference `main` dangling, so
    // main is filled in completely before this line.
    description.config.windows.push_back(later);
    description.package.name = "Zarn";
    return description;
}

struct Harness {
    platform::FakePlatform platform;
    std::vector<std::string> journal;
    AppBuilder builder;

    // The order of adding matters: set-up, window creation and events all reach "first" before
    // "second" in the journals expected below.
    Harness() {
        builder.add_service(std::make_unique<JournalService>("first", journal, platform))
            .add_service(std::make_unique<JournalService>("second", journal, platform));
    }
};

// Build goes as far as the menu and the services' set-up. Windows wait for run, which is why both
// set-up entries count zero windows.
TEST(AppStartup, BuildSetsUpMenuThenBuiltInsThenAddedServicesInOrderAndCreatesNoWindow) {
    Harness h;
    auto app = h.builder.build(h.platform, description_with_main_window());
    ASSERT_TRUE(app.ok()) << app.error().message;
    // The eight built-in services come before the added ones, so an added service's set-up can
    // count on them being there.
    EXPECT_THAT((*app)->service_names(), ElementsAre("path", "event", "window", "webview", "app", "resources", "image",
                                                     "menu", "first", "second"));
    EXPECT_THAT(h.journal, ElementsAre("setup first settings={} menu=yes windows=0",
                                       "setup second settings=null menu=yes windows=0"));
    // An exact match: a window created during build would add a line here and fail the test.
    EXPECT_THAT(h.platform.log(), ElementsAre("initialize to.zarn.test", "set_menu_bar"));
    EXPECT_EQ(h.platform.window("main"), nullptr);
}

TEST(AppStartup, DefaultMenuIsInstalledOnlyWhenTheProgramSetsNone) {
    Harness h;
    platform::Menu own;
    own.submenus.push_back(platform::Submenu{"Own", "", true, {}});
    auto app = h.builder.menu(own).build(h.platform, description_with_main_window());
    ASSERT_TRUE(app.ok());
    const auto& installed = h.platform.menu_bar();
    ASSERT_TRUE(installed.has_value());
    ASSERT_EQ(installed->submenus.size(), 1u);
    EXPECT_EQ(installed->submenus.front().title, "Own");

    // A second harness, because the first builder has been given a menu of its own and could no
    // longer show the default.
    Harness defaults;
    auto app2 = defaults.builder.build(defaults.platform, description_with_main_window());
    ASSERT_TRUE(app2.ok());
    const auto& standard = defaults.platform.menu_bar();
    ASSERT_TRUE(standard.has_value());
    EXPECT_EQ(standard->submenus.size(), 6u);
}

TEST(AppStartup, ReadyCreatesConfiguredWindowsThenRunsSetupThenTheRunEventHookSeesReady) {
    Harness h;
    std::vector<std::string>& journal = h.journal;
    // Called during run, after the configured windows exist and before the services hear of ready.
    // It can therefore look up the main window.
    h.builder.setup([&journal](App& app) {
        auto main = app.get_window("main");
        journal.push_back(std::string("setup-hook main=") + (main ? "yes" : "no") +
                          " later=" + (app.get_window("later") ? "yes" : "no"));
        return success();
    });
    auto app = h.builder.build(h.platform, description_with_main_window());
    ASSERT_TRUE(app.ok());
    // Removes the two set-up entries written by build, leaving only what run causes.
    h.journal.clear();
    // Posted before run, so it waits for the loop to start. The expected journal shows that the
    // whole ready stage is finished before the exit is dealt with.
    h.platform.post([&] { (*app)->exit(7); });
    int code = (*app)->run(
        [&journal](App&, const RunEvent& event) { journal.push_back("hook " + JournalService::event_name(event)); });
    // The code given to exit comes back from run unchanged.
    EXPECT_EQ(code, 7);
    // The main window appears twice because each service reports it once, and it is still hidden
    // both times. Every event then goes to the first service, the second service and the hook, and
    // exit-requested comes before exit.
    EXPECT_THAT(h.journal,
                ElementsAre("window main visible=no", "window main visible=no", "setup-hook main=yes later=no",
                            "first ready", "second ready", "hook ready", "first exit-requested",
                            "second exit-requested", "hook exit-requested", "first exit", "second exit", "hook exit"));
    // The window was shown and focused after the services saw it.
    EXPECT_THAT(h.platform.log(), ::testing::IsSupersetOf({"create_window main", "show main", "focus main"}));
}

TEST(AppStartup, MainWindowStartsOnTheLocalIndexPageWithThePageLibraryScripts) {
    Harness h;
    auto description = description_with_main_window();
    description.page_library_scripts = {"/*core*/", "/*shell*/", "/*window-state*/"};
    auto app = h.builder.build(h.platform, std::move(description));
    ASSERT_TRUE(app.ok());
    // Filled from inside the ready event, since the window no longer exists once run has returned.
    platform::WindowOptions options;
    (void)(*app)->run([&](App& a, const RunEvent& e) {
        if (!std::holds_alternative<ReadyEvent>(e)) return;
        // If there is no main window the options keep their defaults, and the comparisons after
        // the run fail instead of a null pointer being read.
        if (auto* window = h.platform.window("main")) options = window->options();
        a.exit(0);
    });
    EXPECT_EQ(h.platform.window("main"), nullptr);  // gone with the app's exit path
    const platform::WindowOptions* main = &options;
    EXPECT_EQ(main->url, "zarn://localhost/index.html");
    EXPECT_EQ(main->title, "Zarn");
    EXPECT_EQ(main->width, 1280);
    EXPECT_EQ(main->height, 800);
    // One script generated for the window, carrying its label, and the three library scripts after
    // it in the order given. An ASSERT, because the lines below index up to 3.
    ASSERT_EQ(main->page_scripts.size(), 4u);
    EXPECT_THAT(main->page_scripts[0], HasSubstr("windowLabel: \"main\""));
    EXPECT_EQ(main->page_scripts[1], "/*core*/");
    EXPECT_EQ(main->page_scripts[3], "/*window-state*/");
}

TEST(AppStartup, WindowUrlsResolveAgainstTheLocalPages) {
    EXPECT_EQ(resolve_window_url("index.html"), "zarn://localhost/index.html");
    EXPECT_EQ(resolve_window_url("/feed/index.html"), "zarn://localhost/feed/index.html");
    EXPECT_EQ(resolve_window_url("https://app.zarn.to/"), "https://app.zarn.to/");
    EXPECT_EQ(resolve_window_url("zarn://localhost/x"), "zarn://localhost/x");
}

// Runs `description` until ready and returns the options the backend got
// for the main window.
platform::WindowOptions main_window_options(AppDescription description) {
    Harness h;
    auto app = h.builder.build(h.platform, std::move(description));
    // An EXPECT followed by a return, since ASSERT works only in functions returning void. After a
    // failed build the caller gets default options, and its test is already marked as failed.
    EXPECT_TRUE(app.ok());
    if (!app.ok()) return {};
    platform::WindowOptions options;
    (void)(*app)->run([&](App& a, const RunEvent& e) {
        if (!std::holds_alternative<ReadyEvent>(e)) return;
        if (auto* window = h.platform.window("main")) options = window->options();
        a.exit(0);
    });
    return options;
}

TEST(AppStartup, TheConfiguredWindowFieldsReachTheBackendAsTheyAre) {
    auto description = description_with_main_window();
    // Refers into the description, so it must not be used after the description is moved away
    // below.
    WindowDefinition& main = description.config.windows[0];
    main.x = 40;
    main.y = 60;
    main.min_width = 400;
    main.max_height = 2000;
    main.center = true;
    // Resizable and decorations are on when left out, and center is off. Setting each to the
    // opposite shows that the value was passed on and is not just the default.
    main.resizable = false;
    main.closable = false;
    main.decorations = false;
    main.always_on_top = true;
    main.skip_taskbar = true;
    main.maximized = true;
    main.user_agent = "Zarn test agent";
    main.javascript_disabled = true;
    main.incognito = true;
    main.theme = WindowTheme::Dark;
    main.devtools = true;
    const platform::WindowOptions options = main_window_options(std::move(description));
    EXPECT_EQ(options.x, 40);
    EXPECT_EQ(options.y, 60);
    EXPECT_EQ(options.min_width, 400);
    EXPECT_EQ(options.max_height, 2000);
    EXPECT_TRUE(options.center);
    EXPECT_FALSE(options.resizable);
    EXPECT_FALSE(options.closable);
    EXPECT_FALSE(options.decorations);
    EXPECT_TRUE(options.always_on_top);
    EXPECT_TRUE(options.skip_taskbar);
    EXPECT_TRUE(options.maximized);
    EXPECT_EQ(options.user_agent, "Zarn test agent");
    EXPECT_TRUE(options.javascript_disabled);
    EXPECT_TRUE(options.incognito);
    // The theme changes type on the way, from the configuration's WindowTheme to the platform's
    // Theme, so a mix-up in that conversion would show here.
    EXPECT_EQ(options.theme, platform::Theme::Dark);
    EXPECT_TRUE(options.devtools);
}

TEST(AppStartup, TheConfiguredBackgroundColourReachesTheBackend) {
    using platform::Rgba;
    struct Case {
        std::optional<std::string> configured;
        std::optional<Rgba> expected;
    };
    // Short forms double each digit: #f80 becomes ff, 88, 00, and the fourth digit of #f808
    // becomes the alpha 88. Without alpha digits the colour is opaque, ff. Letters may be in
    // either case. Text without the #, with five digits or with a letter beyond f gives no colour
    // at all, not an error.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"#1e1e28", Rgba{0x1e, 0x1e, 0x28, 0xff}},
        {"#1E1E2880", Rgba{0x1e, 0x1e, 0x28, 0x80}},
        {"#f80", Rgba{0xff, 0x88, 0x00, 0xff}},
        {"#f808", Rgba{0xff, 0x88, 0x00, 0x88}},
        // Unreadable text leaves the engine's default background.
        {"1e1e28", std::nullopt},
        {"#1e1e2", std::nullopt},
        {"#1e1e2g", std::nullopt},
        {"dark grey", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the colour to any failure message, so that the failing row can be told from the
        // others.
        SCOPED_TRACE(c.configured.value_or("(none)"));
        auto description = description_with_main_window();
        description.config.windows[0].background_color = c.configured;
        EXPECT_EQ(main_window_options(std::move(description)).background_color, c.expected);
    }
}

using AppStartupDeathTest = ::testing::Test;

// Here the hook returns an error instead of throwing. That path has a message of its own but ends
// with the same status 101. Everything is built inside the statement, so it exists only in the
// child process.
TEST_F(AppStartupDeathTest, FailingSetupHookIsAFatalStopWithStatus101) {
    EXPECT_EXIT(
        {
            Harness h;
            h.builder.setup([](App&) -> Result<void> { return make_error("script not delivered"); });
            auto app = h.builder.build(h.platform, description_with_main_window());
            (void)(*app)->run({});
        },
        ::testing::ExitedWithCode(101),
        "Failed to setup app: error encountered during setup hook: script not delivered");
}

// Build still succeeds, since no window is created until run; the failure comes at the first
// configured window and must name its label.
TEST_F(AppStartupDeathTest, WindowThatCannotBeCreatedIsAFatalStop) {
    EXPECT_EXIT(
        {
            Harness h;
            h.platform.fail_window_creation(true);
            auto app = h.builder.build(h.platform, description_with_main_window());
            (void)(*app)->run({});
        },
        ::testing::ExitedWithCode(101), "failed to create window main");
}

TEST(ContextThread, RunsTheFactoryOnItsOwnThreadWithAnEightMebibyteStack) {
    // The factory writes these through references from another thread. That works because the call
    // returns the finished description, so the factory is done before they are read.
    std::size_t stack_size = 0;
    std::thread::id factory_thread;
    char thread_name[32] = {};
    AppDescription description = create_description_on_context_thread([&]() -> Result<AppDescription> {
        // Asks the running thread for the stack it really has, not for what was requested. The
        // attributes filled in by the query must be destroyed afterwards.
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack_size);
        pthread_attr_destroy(&attributes);
        pthread_getname_np(pthread_self(), thread_name, sizeof thread_name);
        factory_thread = std::this_thread::get_id();
        AppDescription made;
        made.config.identifier = "made on the context thread";
        return made;
    });
    // Eight mebibytes: 8 * 1024 * 1024 = 8388608 bytes.
    EXPECT_EQ(stack_size, 8'388'608u);
    EXPECT_NE(factory_thread, std::this_thread::get_id());
    // Linux keeps at most 15 characters of a thread's name plus the terminating zero. The name in
    // the message below, zarn-ctx-create, has exactly 15, so a longer one would not fit.
    EXPECT_STREQ(thread_name, kContextThreadName);
    EXPECT_EQ(description.config.identifier, "made on the context thread");
}

// Two lines are expected in a fixed order: first the reason, under the context thread's name, then
// the main thread's own line. EndsWith makes sure nothing is written after it.
TEST_F(AppStartupDeathTest, FailingDescriptionEndsWith101AndTheMainThreadsLineLast) {
    EXPECT_EXIT(create_description_on_context_thread(
                    []() -> Result<AppDescription> { return make_error("version did not parse"); }),
                ::testing::ExitedWithCode(101),
                ::testing::AllOf(HasSubstr("thread 'zarn-ctx-create' failed: version did not parse\n"),
                                 EndsWith("the generated application context failed during creation\n")));
}

}  // namespace
}  // namespace zarn::app
