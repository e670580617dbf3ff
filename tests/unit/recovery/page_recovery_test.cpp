// One window's recovery, driven as the backend reports loads, failures and
// process ends, with the fake backend's clock for the delays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "shell/app/recovery/page_recovery.h"
#include "shell/platform/fake/fake_platform.h"
#include "shell/platform/fake/fake_window.h"

namespace zarn::app {
namespace {

using namespace std::chrono_literals;
using platform::LoadFailure;
using platform::LoadFailureKind;
using platform::PageLoad;
using platform::PageLoadStage;
using platform::WebProcessExit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kLoadingScreen = "zarn://localhost/index.html";
constexpr const char* kHosted = "https://app.example/";
constexpr const char* kOfflinePage = "zarn://localhost/offline.html";

std::string replace_with(const std::string& address) { return "window.location.replace(\"" + address + "\");"; }

std::string offline(const std::string& reason, const std::string& target, const std::string& retry = "") {
    std::string host = target.substr(target.find("//") + 2);
    host = host.substr(0, host.find_first_of(":/"));
    std::string encoded;
    for (char c : target) {
        if (c == ':') encoded += "%3A";
        else if (c == '/') encoded += "%2F";
        else if (c == '?') encoded += "%3F";
        else if (c == '=') encoded += "%3D";
        else encoded += c;
    }
    std::string address = std::string(kOfflinePage) + "?reason=" + reason + "&host=" + host + "&target=" + encoded;
    if (!retry.empty()) address += "&retry=" + retry;
    return address;
}

struct RecoveryHarness {
    platform::FakePlatform platform;
    std::vector<std::string> log;
    platform::FakeWindow window{platform::WindowOptions{}, platform::WindowCallbacks{}, log, nullptr};
    std::unique_ptr<PageRecovery> recovery;

    RecoveryHarness() {
        RecoverySettings settings;
        settings.offline_page = kOfflinePage;
        settings.local_base = "zarn://localhost/";
        recovery = std::make_unique<PageRecovery>(platform, window, settings);
        commit(kLoadingScreen);
    }

    // The page at `url` replaces the current one, and finishes loading.
    void commit(const std::string& url) {
        recovery->on_page_load(PageLoad{url, PageLoadStage::Started});
        recovery->on_page_load(PageLoad{url, PageLoadStage::Finished});
    }
    bool fail(const std::string& url, LoadFailureKind kind = LoadFailureKind::Unreachable) {
        return recovery->on_load_failed(LoadFailure{url, kind, "test"});
    }
    const std::string& last_script() const { return window.evaluated_scripts().back(); }
    // The address the last script sent the page to.
    std::string replaced_by() const {
        const std::string& script = last_script();
        const auto open = script.find('"');
        return script.substr(open + 1, script.rfind('"') - open - 1);
    }
};

TEST(PageRecovery, AFailedWebLoadShowsTheOfflinePageInPlaceOfTheLoadingScreen) {
    struct Case {
        LoadFailureKind kind;
        const char* reason;
    };
    for (const Case& c :
         {Case{LoadFailureKind::Unreachable, "unreachable"}, Case{LoadFailureKind::InsecureConnection, "insecure"}}) {
        RecoveryHarness h;
        EXPECT_TRUE(h.fail(kHosted, c.kind));
        EXPECT_EQ(h.last_script(), replace_with(offline(c.reason, kHosted, "2"))) << c.reason;
        EXPECT_THAT(h.window.navigations(), IsEmpty()) << "replaced, not added to the history";
    }
}

TEST(PageRecovery, LeavesFailuresOfOtherAddressesToTheEngine) {
    for (const char* url : {"zarn://localhost/missing", "about:blank", "file:///tmp/x", "data:text/html,x", ""}) {
        RecoveryHarness h;
        EXPECT_FALSE(h.fail(url)) << url;
        EXPECT_THAT(h.window.evaluated_scripts(), IsEmpty()) << url;
        EXPECT_THAT(h.window.navigations(), IsEmpty()) << url;
    }
}

TEST(PageRecovery, ALinkThatFailsFromAWebPageKeepsThatPageForBack) {
    RecoveryHarness h;
    h.commit(kHosted);
    ASSERT_TRUE(h.fail("https://app.example/later"));
    EXPECT_THAT(h.window.navigations(),
                ElementsAre("load " + offline("unreachable", "https://app.example/later", "2")));

    // A reload of the page on screen that fails gives its place instead.
    RecoveryHarness again;
    again.commit(kHosted);
    ASSERT_TRUE(again.fail(kHosted));
    EXPECT_THAT(again.window.navigations(), IsEmpty());
    EXPECT_EQ(again.replaced_by(), offline("unreachable", kHosted, "2"));
}

TEST(PageRecovery, RetriesWithAGrowingDelayUpToAMinute) {
    RecoveryHarness h;
    std::vector<long long> delays;
    h.fail(kHosted);
    for (int attempt = 0; attempt < 8; ++attempt) {
        h.commit(h.replaced_by());  // the offline page is up
        auto delay = h.platform.next_delay();
        ASSERT_TRUE(delay.has_value());
        delays.push_back(delay->count());
        h.platform.advance(*delay);
        ASSERT_EQ(h.last_script(), replace_with(kHosted)) << "attempt " << attempt;
        h.fail(kHosted);
    }
    EXPECT_THAT(delays, ElementsAre(2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000));
    EXPECT_EQ(h.replaced_by(), offline("unreachable", kHosted, "60"));
}

TEST(PageRecovery, ReachingThePageEndsTheRetriesAndStartsTheBackoffAfresh) {
    RecoveryHarness h;
    h.fail(kHosted);
    h.commit(h.replaced_by());
    h.platform.advance(2s);
    h.fail(kHosted);
    h.commit(h.replaced_by());
    h.platform.advance(4s);
    h.commit(kHosted);  // the attempt reached the server
    const auto scripts = h.window.evaluated_scripts().size();
    h.platform.advance(10min);
    EXPECT_EQ(h.window.evaluated_scripts().size(), scripts) << "no attempt once the page is there";

    h.fail(kHosted);
    EXPECT_EQ(h.replaced_by(), offline("unreachable", kHosted, "2"));
}

TEST(PageRecovery, ANetworkThatComesBackIsTriedAtOnceAndOnlyOnce) {
    RecoveryHarness h;
    h.fail(kHosted);
    h.commit(h.replaced_by());
    const auto before = h.window.evaluated_scripts().size();

    h.recovery->on_network_changed(false);
    EXPECT_EQ(h.window.evaluated_scripts().size(), before) << "no network: nothing to try";
    h.recovery->on_network_changed(true);
    ASSERT_EQ(h.window.evaluated_scripts().size(), before + 1);
    EXPECT_EQ(h.last_script(), replace_with(kHosted));
    h.recovery->on_network_changed(true);
    EXPECT_EQ(h.window.evaluated_scripts().size(), before + 1) << "an attempt is under way";
    h.platform.advance(2s);
    EXPECT_EQ(h.window.evaluated_scripts().size(), before + 1) << "the timed attempt was replaced";
}

TEST(PageRecovery, NothingIsTriedWhileNoOfflinePageIsUp) {
    RecoveryHarness h;
    h.recovery->on_network_changed(true);
    h.recovery->retry_now();
    EXPECT_THAT(h.window.evaluated_scripts(), IsEmpty());

    // The user went elsewhere from the offline page: its retries end.
    h.fail(kHosted);
    h.commit(h.replaced_by());
    h.commit("https://other.example/");
    const auto scripts = h.window.evaluated_scripts().size();
    h.recovery->on_network_changed(true);
    h.platform.advance(2min);
    EXPECT_EQ(h.window.evaluated_scripts().size(), scripts);
}

TEST(PageRecovery, AnEndedPageProcessReloadsThePageOnceThenShowsTheFailurePage) {
    RecoveryHarness h;
    h.commit("https://app.example/story/7");
    h.recovery->on_web_process_exited(WebProcessExit::Crashed);
    EXPECT_THAT(h.window.navigations(), ElementsAre("reload"));

    h.commit("https://app.example/story/7");
    h.platform.advance(3s);
    h.recovery->on_web_process_exited(WebProcessExit::ExceededMemoryLimit);
    EXPECT_THAT(h.window.navigations(),
                ElementsAre("reload", "load " + offline("crashed", "https://app.example/story/7")));
    h.commit(offline("crashed", "https://app.example/story/7"));
    h.platform.advance(10min);
    h.recovery->on_network_changed(true);
    EXPECT_THAT(h.window.evaluated_scripts(), IsEmpty()) << "the failure page waits for the user";

    // The program's own page is loaded again, but not in a loop: once it
    // goes down before it has finished loading, nothing more is tried.
    h.recovery->on_web_process_exited(WebProcessExit::Crashed);
    EXPECT_EQ(h.window.navigations().back(), "reload");
    h.recovery->on_page_load(PageLoad{offline("crashed", "https://app.example/story/7"), PageLoadStage::Started});
    h.recovery->on_web_process_exited(WebProcessExit::Crashed);
    EXPECT_EQ(h.window.navigations().size(), 3u);
}

TEST(PageRecovery, TheTwoProcessesAreOnProbationSeparately) {
    RecoveryHarness h;
    h.commit(kHosted);
    h.recovery->on_web_process_exited(WebProcessExit::Crashed);
    h.commit(kHosted);
    h.recovery->on_network_process_exited();
    EXPECT_THAT(h.window.navigations(), ElementsAre("reload", "reload"));
}

TEST(PageRecovery, APageThatStaysUpEndsTheProbation) {
    RecoveryHarness h;
    h.commit(kHosted);
    h.recovery->on_web_process_exited(WebProcessExit::Crashed);
    h.commit(kHosted);
    h.platform.advance(11s);
    h.recovery->on_web_process_exited(WebProcessExit::Crashed);
    EXPECT_THAT(h.window.navigations(), ElementsAre("reload", "reload"));

    // A crash before the restarted page has finished loading counts too.
    h.recovery->on_page_load(PageLoad{kHosted, PageLoadStage::Started});
    h.platform.advance(30s);
    h.recovery->on_web_process_exited(WebProcessExit::Crashed);
    EXPECT_EQ(h.window.navigations().back(), "load " + offline("crashed", kHosted));
}

TEST(PageRecovery, AnEndedNetworkProcessReloadsOnlyAWebPage) {
    RecoveryHarness h;
    h.recovery->on_network_process_exited();
    EXPECT_THAT(h.window.navigations(), IsEmpty()) << "the loading screen needs no network";

    h.commit(kHosted);
    h.recovery->on_network_process_exited();
    EXPECT_THAT(h.window.navigations(), ElementsAre("reload"));
    h.commit(kHosted);
    h.recovery->on_network_process_exited();
    EXPECT_THAT(h.window.navigations(), ElementsAre("reload", "load " + offline("crashed", kHosted)));

    RecoveryHarness offline_now;
    offline_now.fail(kHosted);
    offline_now.commit(offline_now.replaced_by());
    offline_now.recovery->on_network_process_exited();
    EXPECT_THAT(offline_now.window.navigations(), IsEmpty()) << "the next attempt starts a new one";
}

TEST(PageRecovery, AHostileTargetIsCarriedAsQueryTextOnly) {
    RecoveryHarness h;
    const std::string target = "https://app.example/a?b=\"c\"&d=<e>#f";
    ASSERT_TRUE(h.fail(target));
    const std::string address = h.replaced_by();
    EXPECT_EQ(address.find('<'), std::string::npos);
    EXPECT_EQ(address.find("\\\""), std::string::npos) << address;
    EXPECT_NE(address.find("target=https%3A%2F%2Fapp.example%2Fa%3Fb%3D%22c%22%26d%3D%3Ce%3E%23f"), std::string::npos)
        << address;
}

}  // namespace
}  // namespace zarn::app
