// Only the local pages and the hosted application's exact origin may save
// files, besides what the user chooses from the context menu; the
// application answers its windows' download requests by that rule, with
// the safe name to save an admitted one under.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app/app_builder.h"
#include "shell/app/permissions/page_downloads.h"
#include "shell/platform/fake/fake_platform.h"
#include "tests/support/fake_directory_environment.h"
#include "tests/support/test_description.h"

namespace zarn::app {
namespace {

using platform::DownloadOrigin;
using platform::DownloadRequest;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::Optional;

// The port is not the default one for https, so the cases can tell a check of the whole origin
// from one of the host alone.
constexpr const char* kHosted = "https://app.example:8443";
constexpr const char* kFile = "https://app.example:8443/export/articles.csv";

// The name is what the page suggests for the file; left out, it is empty, and the tests of the
// bare rule don't need it.
DownloadRequest from_page(std::string address, std::string requester, std::string name = "") {
    return {std::move(address), std::move(requester), std::move(name), DownloadOrigin::Page};
}

TEST(PageDownloads, OnlyLocalPagesAndTheHostedOriginMayDownload) {
    struct Case {
        const char* what;
        const char* requester;
        bool admitted;
    };
    // Scheme, host and port must all match, so another port, plain http or a subdomain is refused.
    // Letter case in scheme and host does not count, nor do the path, query and fragment. An empty
    // or unreadable requester matches nothing and is refused.
    const Case cases[] = {
        {"a page of the hosted origin", "https://app.example:8443/news?x=1#top", true},
        {"the hosted origin in other letter case", "HTTPS://APP.example:8443/", true},
        {"a blob of the hosted origin (its origin)", "https://app.example:8443", true},
        {"the loading screen", "zarn://localhost/index.html", true},
        {"the offline page", "zarn://localhost/offline.html", true},
        {"the hosted host on another port", "https://app.example:8444/", false},
        {"the hosted host over http", "http://app.example:8443/", false},
        {"a subdomain of the hosted host", "https://news.app.example:8443/", false},
        {"a foreign origin's frame", "https://foreign.example/frame.html", false},
        {"a data page", "data:text/html,hi", false},
        {"about:blank", "about:blank", false},
        {"a page the engine does not name", "", false},
        {"not an address", "not a url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(admits_download(from_page(kFile, c.requester), {kHosted}), c.admitted) << c.what;
}

TEST(PageDownloads, TheUsersMenuChoiceIsAdmittedFromAnyPage) {
    // The same requesters are refused in the table above when the download comes from the page;
    // here the origin kind alone turns the answer.
    for (const char* requester : {"https://foreign.example/frame.html", "", "data:text/html,hi"}) {
        EXPECT_TRUE(admits_download(DownloadRequest{kFile, requester, "", DownloadOrigin::UserChoice}, {kHosted}))
            << requester;
    }
}

TEST(PageDownloads, TheAddressOfTheFileDoesNotDecide) {
    // A foreign frame asking for a file of the hosted origin is still a
    // foreign frame; the hosted page may save a file from anywhere.
    EXPECT_FALSE(admits_download(from_page(kFile, "https://foreign.example/"), {kHosted}));
    // The file lies on a host that is not in the list, yet the hosted page asks for it, and the
    // requester is what counts.
    EXPECT_TRUE(admits_download(from_page("https://cdn.example/a.pdf", kHosted), {kHosted}));
    // With an empty list no hosted origin is known, so even the page admitted above is refused.
    EXPECT_FALSE(admits_download(from_page(kFile, kHosted), {}));
}

TEST(PageDownloads, TheApplicationAnswersItsWindowsRequestsAndNamesTheFolder) {
    platform::FakePlatform platform;
    AppDescription description = testing::make_test_description({.main_window = testing::MainWindow::Added});
    // The trailing slash makes this an address and not a bare origin; the hosted page's requests
    // below must match it all the same.
    description.download_origins = {std::string(kHosted) + "/"};
    // There is a HOME but no user-dirs.dirs, so the download folder falls back to the home folder.
    testing::FakeDirectoryEnvironment directories{{{"HOME", "/home/ada"}}, {}};
    AppBuilder builder;
    builder.enable_default_menu(false);
    builder.directory_environment(directories.view());
    auto app = std::move(builder.build(platform, std::move(description))).value();
    // The folder is already in the platform's settings once build returns, before the loop runs.
    EXPECT_EQ(platform.settings().download_directory, "/home/ada");

    std::vector<platform::DownloadDecision> answers;
    (void)app->run([&](App& a, const RunEvent& event) {
        // The callback gets other events too; the requests wait for the ready event, when the
        // window "main" can be looked up.
        if (!std::holds_alternative<ReadyEvent>(event)) return;
        auto& window = *platform.window("main");
        const std::string hosted_page = std::string(kHosted) + "/news";
        answers.push_back(window.emit_download_request(from_page(kFile, hosted_page, "articles.csv")));
        // The suggested name must not choose the folder: the "../" parts are dropped, and so is
        // the leading dot that would hide the file, which leaves "bashrc".
        answers.push_back(window.emit_download_request(from_page(kFile, hosted_page, "../../.bashrc")));
        // A local page is admitted, and its empty name is replaced by "download".
        answers.push_back(window.emit_download_request(from_page(kFile, "zarn://localhost/index.html", "")));
        answers.push_back(
            window.emit_download_request(from_page(kFile, "https://foreign.example/frame.html", "a.csv")));
        answers.push_back(window.emit_download_request(from_page(kFile, "", "a.csv")));
        // The frame refused just above is admitted here because the user chose the download. The
        // name still goes through the same cleaning, so ".photo.jpg" loses its dot.
        answers.push_back(window.emit_download_request(
            {kFile, "https://foreign.example/frame.html", ".photo.jpg", DownloadOrigin::UserChoice}));
        a.exit(0);
    });
    // One answer for each request, in the order asked: a name admits the download and gives the
    // name to save under, nullopt refuses it.
    EXPECT_THAT(answers, ElementsAre(Optional(Eq("articles.csv")), Optional(Eq("bashrc")), Optional(Eq("download")),
                                     Eq(std::nullopt), Eq(std::nullopt), Optional(Eq("photo.jpg"))));
}

}  // namespace
}  // namespace zarn::app
