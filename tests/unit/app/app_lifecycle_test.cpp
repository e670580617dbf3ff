// The application's life after start-up on the fake backend: a destroyed
// window leaves it, a throwing hook or service stops the program, and a
// launch handed over to a running instance reports nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/app/app_builder.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/test_description.h"

namespace zarn::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The variant's index picks the name, so 0 gives "exit" and 4 gives "ready". A new alternative
// needs its name at the same position: put in the middle it shifts the later names, and an
// eleventh without a name would read past the table.
std::string event_name(const RunEvent& event) {
    // In the order of RunEvent's alternatives.
    static const char* const names[] = {"exit",    "exit-requested", "window event", "web view event", "ready",
                                        "resumed", "events cleared", "opened",       "menu",           "reopen"};
    return names[event.index()];
}

// Writes the events it sees into a journal; may be told to throw when a
// window is created.
class JournalService : public Service {
public:
    // Keeps a reference, not a copy, so the journal must outlive the service.
    explicit JournalService(std::vector<std::string>& journal) : journal_(journal) {}
    std::string_view name() const override { return "journal"; }
    // The exception leaves the service during window creation; the death test below expects the
    // app to turn it into a fatal stop.
    void on_window_created(App&, Window&) override {
        if (throw_on_window_created) throw std::runtime_error("no room for the window");
    }
    // The "service" prefix sets these entries apart from the "hook" entries in the same journal,
    // so one list shows who saw an event first.
    void on_event(App&, const RunEvent& event) override { journal_.push_back("service " + event_name(event)); }

    // Set through Harness::service before the app runs, since windows are created during run and
    // not during build.
    bool throw_on_window_created = false;

private:
    std::vector<std::string>& journal_;
};

// The platform and the journal are declared before the builder and so are destroyed after it.
// Tests declare the harness before the app for the same reason: the app's services and hooks refer
// back into it.
struct Harness {
    platform::FakePlatform platform;
    std::vector<std::string> journal;
    // Does not own the service; it only lets a test change the service after the builder has taken
    // it.
    JournalService* service = nullptr;
    AppBuilder builder;

    Harness() {
        auto journal_service = std::make_unique<JournalService>(journal);
        // The pointer has to be taken before the move on the next line, which leaves
        // journal_service null.
        service = journal_service.get();
        builder.enable_default_menu(false).add_service(std::move(journal_service));
    }

    std::unique_ptr<App> build() {
        AppDescription description = testing::make_test_description();
        // Two windows, so that one can be destroyed while the app still has another to list.
        for (const char* label : {"main", "settings"}) {
            WindowDefinition window;
            window.label = label;
            description.config.windows.push_back(window);
        }
        return std::move(builder.build(platform, std::move(description))).value();
    }

    // Records the events the run-event hook sees, then does `also`.
    RunEventHook journal_hook(std::function<void(App&, const RunEvent&)> also = {}) {
        // The returned hook holds this, so it must not outlive the harness. The entry is written
        // before `also` runs, which means an `also` that clears the journal removes the entry for
        // its own event too.
        return [this, also = std::move(also)](App& app, const RunEvent& event) {
            journal.push_back("hook " + event_name(event));
            // An empty std::function throws when called, so the hook without an extra action must
            // skip it.
            if (also) also(app, event);
        };
    }
};

std::vector<std::string> labels_of(const std::vector<std::shared_ptr<Window>>& windows) {
    std::vector<std::string> labels;
    for (const auto& window : windows) labels.push_back(window->label());
    return labels;
}

TEST(AppLifecycle, ADestroyedWindowLeavesTheAppAndALaterReopenTouchesNothing) {
    Harness h;
    auto app = h.build();
    // Starts as true, the wrong answer, so the test also fails if the reopen event never reaches
    // the hook. The "not reached" entry below does the same for the list of calls.
    bool main_found_at_reopen = true;
    std::vector<std::string> calls_after_reopen{"not reached"};
    auto after_destroyed = [&] {
        EXPECT_EQ(app->get_window("main"), nullptr);
        EXPECT_THAT(labels_of(app->windows()), ElementsAre("settings"));
        EXPECT_EQ(h.platform.window("main"), nullptr) << "its native window is released";
        // Remembers how long the log is now, so that only calls made because of the reopen are
        // copied. If the log held five entries, copying would start at the sixth.
        const std::size_t mark = h.platform.log().size();
        h.platform.loop().on_reopen(false);
        calls_after_reopen.assign(h.platform.log().begin() + static_cast<std::ptrdiff_t>(mark), h.platform.log().end());
    };
    (void)app->run(h.journal_hook([&](App& a, const RunEvent& event) {
        if (std::holds_alternative<ReadyEvent>(event)) {
            // Destruction and checking are two separate posted tasks: the second is posted only
            // after Destroyed has been emitted, so the app can deal with the event before its
            // windows are looked at.
            h.platform.post([&] {
                h.platform.window("main")->emit(platform::Destroyed{});
                h.platform.post(after_destroyed);
            });
        }
        // What a program's re-open does: show the main window if it has one.
        if (std::holds_alternative<ReopenEvent>(event)) {
            auto main = a.get_window("main");
            main_found_at_reopen = main != nullptr;
            // Showing a window leaves a line in the platform's log, so a main window still found
            // here would make calls_after_reopen non-empty.
            if (main) (void)main->show();
        }
    }));
    EXPECT_FALSE(main_found_at_reopen);
    EXPECT_THAT(calls_after_reopen, IsEmpty());
}

TEST(AppLifecycle, PageLoadsAndChosenMenuItemsReachServicesAndTheHookAsRunEvents) {
    Harness h;
    auto app = h.build();
    std::vector<std::string> details;
    (void)app->run(h.journal_hook([&](App& a, const RunEvent& event) {
        if (std::holds_alternative<ReadyEvent>(event)) {
            // Drops what start-up wrote, including the "hook ready" entry made just before this
            // code, so that the journal begins with the first page load.
            h.journal.clear();
            platform::FakeWindow* settings = h.platform.window("settings");
            settings->emit_page_load({"zarn://localhost/settings.html", platform::PageLoadStage::Started});
            settings->emit_page_load({"zarn://localhost/settings.html", platform::PageLoadStage::Finished});
            h.platform.choose_menu_item(platform::StandardAction::Copy);
            h.platform.choose_menu_item(platform::StandardAction::ToggleFullScreen);
            // Asked for last, so the entries for leaving the app come after those of the four
            // events under test.
            a.exit(0);
        }
        if (const auto* load = std::get_if<WebviewEventFor>(&event)) {
            const bool finished = load->page_load.stage == platform::PageLoadStage::Finished;
            details.push_back(load->label + " " + (finished ? "finished " : "started ") + load->page_load.url);
        }
        if (const auto* menu = std::get_if<MenuEvent>(&event)) details.push_back("menu " + menu->id);
    }));
    EXPECT_THAT(details, ElementsAre("settings started zarn://localhost/settings.html",
                                     "settings finished zarn://localhost/settings.html", "menu copy",
                                     "menu toggle-full-screen"));
    // Each reached the services before the hook.
    ASSERT_GE(h.journal.size(), 8u);
    // Two page loads and two menu choices, each written once by the service and once by the hook,
    // make eight entries. Only those are compared, since the exit adds more.
    EXPECT_THAT(std::vector<std::string>(h.journal.begin(), h.journal.begin() + 8),
                ElementsAre("service web view event", "hook web view event", "service web view event",
                            "hook web view event", "service menu", "hook menu", "service menu", "hook menu"));
}

using AppLifecycleDeathTest = ::testing::Test;

TEST_F(AppLifecycleDeathTest, AnExceptionFromAHookOrAServiceIsAFatalStopNamingWhereItHappened) {
    struct Case {
        const char* where;
        // Runs before build, because a setup hook has to be given to the builder first.
        std::function<void(Harness&)> arrange;
        RunEventHook run_event_hook;
    };
    auto throwing_hook = [](App&, const RunEvent&) { throw std::runtime_error("hook gave up"); };
    const Case cases[] = {
        {"error in the setup hook: set-up gave up",
         [](Harness& h) { h.builder.setup([](App&) -> Result<void> { throw std::runtime_error("set-up gave up"); }); },
         {}},
        {"error in the run-event hook: hook gave up", [](Harness&) {}, throwing_hook},
        {"error in window creation: no room for the window",
         [](Harness& h) { h.service->throw_on_window_created = true; },
         {}},
    };
    // A fresh harness for each row, so a hook or a throwing service from one row does not affect
    // the next.
    for (const auto& c : cases) {
        Harness h;
        c.arrange(h);
        auto app = h.build();
        // The run happens in a child process, so its exit leaves this test going. The child must
        // end with status 101, and its error output must be exactly one line: the regular
        // expression matches the whole text and allows a line break only at the end.
        EXPECT_EXIT((void)app->run(c.run_event_hook), ::testing::ExitedWithCode(101),
                    ::testing::AllOf(HasSubstr(c.where), ::testing::MatchesRegex("[^\n]*\n")))
            << c.where;
    }
}

TEST(AppLifecycle, ALaunchHandedOverToARunningInstanceReportsNoEventsAndReturnsZero) {
    Harness h;
    auto app = h.build();
    // Has to come before run, which is where the launch would otherwise create its windows and
    // report ready.
    h.platform.hand_over_to_running_instance();
    EXPECT_EQ(app->run(h.journal_hook()), 0);
    EXPECT_THAT(h.journal, IsEmpty()) << "neither ready nor exit";
    EXPECT_EQ(h.platform.window("main"), nullptr);
}

}  // namespace
}  // namespace zarn::app
