// Admission of bridge calls against the generated table: every command of
// every manifest, from every kind of page, in the main window and another.

#include <set>

#include <gtest/gtest.h>

#include "shell/acl/admission.h"
#include "shell/acl/refusal_texts.h"
#include "tests/unit/acl/granted_commands.h"
#include "tests/unit/acl/manifest_files.h"
#include "zarn_acl_test_grants.h"

namespace zarn::acl::test {
namespace {

struct PageCase {
    std::string_view address;
    bool admitted;  // whether the capability admits pages at this address
};

const PageCase kPages[] = {
    {"zarn://localhost/index.html", true},
    {"zarn://localhost/", true},
    {"https://preview.zarn.to/branch/feed?item=3#top", true},
    {"https://zarn.to/about/team?lang=en#jobs", true},
    {"http://localhost:3030/dev/reader.html?debug=1#panel", true},
    {"https://app.zarn.to/", true},
    {"https://app.zarn.to/feed/42?tab=top&sort=new#comment-7", true},
    {"https://app.zarn.to:443/saved", true},
    {"http://app.zarn.to/feed", false},
    {"https://app.zarn.to:8443/feed", false},
    {"http://localhost:3031/", false},
    {"https://localhost:3030/", false},
    {"https://app.zarn.to.example.com/", false},
    {"https://example.com/", false},
    {"about:blank", false},
    {"not an address", false},
};

// Inside the tests this fixture's name hides the result type of the same name, which is why they
// write `acl::Admission` for an answer.
class Admission : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests may dereference both
    // pointers without checking them.
    void SetUp() override {
        Result<GrantTable> grants = make_main_access_table();
        ASSERT_TRUE(grants.ok()) << grants.error().message;
        table_ = std::make_unique<PermissionTable>(std::move(grants).value());
        Result<LocalPageBase> base = LocalPageBase::create("zarn://localhost/", "zarn://localhost/", {"zarn"});
        ASSERT_TRUE(base.ok()) << base.error().message;
        base_ = std::make_unique<LocalPageBase>(std::move(base).value());
    }

    // Passes one label as both the window's and the web view's, so a case cannot tell which of the
    // two matched.
    acl::Admission admit_from(std::string_view command, std::string_view page, std::string_view window = "main") const {
        return admit(*table_, command, window, window, page_origin_for(page, *base_));
    }

    std::unique_ptr<PermissionTable> table_;
    std::unique_ptr<LocalPageBase> base_;
};

TEST_F(Admission, EveryManifestCommandFromEveryPageAndWindow) {
    const std::vector<std::string> granted_list = granted_keys();
    const std::set<std::string> granted(granted_list.begin(), granted_list.end());
    // The loop below visits only keys that the manifests name, so a granted key missing from all
    // of them would go unnoticed. Collecting the visited keys allows the check in the other
    // direction at the end.
    std::set<std::string> seen;
    for (const ManifestFile& manifest : program_manifests()) {
        for (const std::string& command : manifest.commands) {
            const std::string key = "plugin:" + service_of(manifest) + "|" + command;
            seen.insert(key);
            for (const PageCase& page : kPages) {
                for (const std::string_view window : {"main", "other"}) {
                    // Names the combination in any failure message, since the same assertions run
                    // for all of them.
                    SCOPED_TRACE(key + " from " + std::string(page.address) + " in " + std::string(window));
                    const acl::Admission answer = admit_from(key, page.address, window);
                    const bool expected = granted.contains(key) && page.admitted && window == "main";
                    if (expected) {
                        const auto* service = std::get_if<ServiceCommand>(&answer);
                        // The ASSERT leaves the test on a wrong kind of answer, so the null
                        // pointer is never read; it also ends the sweep at the first such
                        // mismatch.
                        ASSERT_NE(service, nullptr);
                        EXPECT_EQ(service->service, service_of(manifest));
                        EXPECT_EQ(service->command, command);
                        // Exactly one of the five grants fits any one page.
                        EXPECT_EQ(service->grants.size(), 1u);
                    } else {
                        const auto* refused = std::get_if<Refused>(&answer);
                        ASSERT_NE(refused, nullptr);
                        EXPECT_EQ(refused->message, "Command " + key + " not allowed by ACL");
                    }
                }
            }
        }
    }
    // Every granted key is a command some manifest knows.
    for (const std::string& key : granted) {
        EXPECT_TRUE(seen.contains(key)) << key << " is in no manifest";
    }
}

TEST_F(Admission, ProgramCommandsAreNeverGated) {
    // None of these starts with "plugin:" in lower case, so none is taken as a service command.
    // "Plugin:window|title" shows that the prefix is case-sensitive. The names must come back
    // unchanged, even from pages and windows the grants do not admit.
    for (const std::string_view command : {"greet", "reload_webview", "foo", "Plugin:window|title"}) {
        for (const PageCase& page : kPages) {
            for (const std::string_view window : {"main", "other"}) {
                const acl::Admission answer = admit_from(command, page.address, window);
                const auto* program = std::get_if<ProgramCommand>(&answer);
                ASSERT_NE(program, nullptr) << command << " from " << page.address;
                EXPECT_EQ(program->name, command);
            }
        }
    }
}

// Runs over the refused addresses and the ungranted window too: this one key is answered as
// channel data wherever it comes from.
TEST_F(Admission, ChannelDataFetchIsNeverRefused) {
    for (const PageCase& page : kPages) {
        for (const std::string_view window : {"main", "other"}) {
            EXPECT_TRUE(
                std::holds_alternative<ChannelData>(admit_from("plugin:__zarn_channel|fetch", page.address, window)))
                << page.address;
        }
    }
}

TEST_F(Admission, UnknownServicesAndMalformedKeysAreRefusedByTheTable) {
    // The keys break the form one way at a time: unknown service, no command, empty service, a
    // third part, wrong case, trailing space. Page and window are ones the grants admit, so only
    // the key can cause the refusal, and the message must repeat it exactly, trailing space
    // included.
    for (const std::string_view command :
         {"plugin:nope|x", "plugin:window", "plugin:", "plugin:|inner_size", "plugin:window|inner_size|extra",
          "plugin:window|INNER_SIZE", "plugin:window|inner_size "}) {
        const acl::Admission answer = admit_from(command, "https://app.zarn.to/");
        const auto* refused = std::get_if<Refused>(&answer);
        ASSERT_NE(refused, nullptr) << command;
        EXPECT_EQ(refused->message, "Command " + std::string(command) + " not allowed by ACL");
    }
}

TEST_F(Admission, TrayIsAdmittedThoughNoTrayServiceIsRegistered) {
    // `admit` receives the table, the labels and the page but no list of services, so a granted
    // key is answered as a service command whether or not anything handles it.
    const acl::Admission answer = admit_from("plugin:tray|new", "https://app.zarn.to/feed");
    const auto* service = std::get_if<ServiceCommand>(&answer);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->service, "tray");
    EXPECT_EQ(service->command, "new");
}

TEST_F(Admission, HandsOnTheGrantThatMatchedThePage) {
    // The shell command is granted for several page contexts; the answer must carry the one whose
    // pattern fits this page, so that later steps can tell which grant applied.
    const acl::Admission answer = admit_from("plugin:shell|open", "http://localhost:3030/index.html");
    const auto* service = std::get_if<ServiceCommand>(&answer);
    ASSERT_NE(service, nullptr);
    // Checked with ASSERT because the next line indexes the first element.
    ASSERT_EQ(service->grants.size(), 1u);
    const auto* remote = std::get_if<RemoteContext>(&service->grants[0]->context);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->pattern_text, "http://localhost:3030/*");
}

TEST(RefusalTexts, UseTheBridgeWords) {
    // The same sentence is spelled out by hand in the refusal checks above, so a change of wording
    // has to be made in both places.
    EXPECT_EQ(not_allowed_text("plugin:window|set_title"), "Command plugin:window|set_title not allowed by ACL");
    EXPECT_EQ(service_not_found_text("tray"), "plugin tray not found");
    EXPECT_EQ(command_not_found_text("foo"), "Command foo not found");
}

}  // namespace
}  // namespace zarn::acl::test
