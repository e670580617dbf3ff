// The program's configuration document as the shell reads it, the values a
// left-out field takes, and the reader's errors.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell/app/app_config_parser.h"

namespace zarn::app {
namespace {

// A file that cannot be opened gives an empty string, not an error: streaming from a closed file
// buffer inserts nothing. A wrong path therefore shows up only in what parse_app_config says about
// empty text.
std::string read_file(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pins the real configuration document, whose path the build passes in as ZARN_DESKTOP_CONFIG. A
// deliberate change to that document has to be repeated in the values below.
TEST(AppConfig, ProgramConfigurationHasItsIdentityWindowAndSettings) {
    auto config = parse_app_config(read_file(ZARN_DESKTOP_CONFIG));
    // Has to be an ASSERT: the lines after it read through config, which holds a value only when
    // parsing succeeded.
    ASSERT_TRUE(config.ok()) << config.error().message;
    EXPECT_EQ(config->identifier, "to.zarn.desktop");
    EXPECT_EQ(config->product_name, "Zarn");
    EXPECT_EQ(config->version, "1.0.0-beta.0");
    EXPECT_FALSE(config->main_binary_name);
    EXPECT_FALSE(config->tray_icon);
    EXPECT_FALSE(config->macos_private_api);
    EXPECT_TRUE(config->global_bridge_object);
    ASSERT_EQ(config->services.size(), 1u);
    // A service's settings are kept as JSON text, so an empty object compares equal to the two
    // characters {}.
    EXPECT_EQ(config->services.at("shell"), "{}");

    ASSERT_EQ(config->windows.size(), 1u);
    const WindowDefinition& w = config->windows[0];
    // The five fields that differ from what a left-out field gets.
    EXPECT_EQ(w.title, "Zarn");
    EXPECT_EQ(w.width, 1280);
    EXPECT_EQ(w.height, 800);
    EXPECT_EQ(w.title_bar_style, TitleBarStyle::Overlay);
    EXPECT_TRUE(w.hidden_title);
    // Everything else as left out.
    WindowDefinition defaults;
    defaults.title = w.title;
    defaults.width = w.width;
    defaults.height = w.height;
    defaults.title_bar_style = w.title_bar_style;
    defaults.hidden_title = w.hidden_title;
    EXPECT_EQ(w.label, "main");
    EXPECT_TRUE(w.create);
    EXPECT_EQ(w.url, "index.html");
    EXPECT_FALSE(w.center);
    EXPECT_TRUE(w.visible && w.focus && w.resizable && w.decorations && w.shadow && w.drag_drop_enabled);
    EXPECT_FALSE(w.x || w.y || w.theme || w.user_agent || w.devtools);
    EXPECT_TRUE(w.allow_link_preview);

    const SecurityConfig& s = config->security;
    EXPECT_FALSE(s.csp);
    EXPECT_FALSE(s.dev_csp);
    EXPECT_FALSE(s.freeze_prototype);
    EXPECT_FALSE(s.asset_protocol_enabled);
    EXPECT_TRUE(s.asset_protocol_scope.empty());
    EXPECT_EQ(s.pattern, BridgePattern::Brownfield);
    EXPECT_TRUE(s.capabilities.empty());
    EXPECT_TRUE(s.headers.empty());

    // The address comes from a build definition, so the document and the build must name the same
    // development server.
    EXPECT_EQ(config->build.dev_url, ZARN_DEV_SERVER_URL);
    EXPECT_EQ(config->build.frontend_dist, "../src");
    EXPECT_FALSE(config->build.before_dev_command || config->build.before_build_command ||
                 config->build.before_bundle_command);
    EXPECT_EQ(config->bundle.icons,
              (std::vector<std::string>{"icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns"}));
    EXPECT_FALSE(config->bundle.publisher || config->bundle.copyright || config->bundle.homepage);

    // The version stays plain text in the configuration and is split up here: 1.0.0-beta.0 becomes
    // 1, 0, 0 and the pre-release "beta.0" without its dash. The last part is empty because no +
    // follows.
    auto package = package_info_of(*config);
    ASSERT_TRUE(package.ok());
    EXPECT_EQ(package->name, "Zarn");
    EXPECT_EQ(package->version, (SemVer{1, 0, 0, "beta.0", ""}));
    EXPECT_EQ(package->authors, "you");
    EXPECT_EQ(package->package_name, "zarn-desktop");
}

// The only window is an empty object, so each window value checked here comes from the defaults
// and none from the document.
TEST(AppConfig, WindowFieldsLeftOutTakeTheirDefaults) {
    auto config = parse_app_config(R"({"identifier": "x.y", "productName": "P", "version": "1.0.0",
                                      "app": {"windows": [{}]}})");
    ASSERT_TRUE(config.ok()) << config.error().message;
    // With at(), an empty window list throws and fails the test instead of being read past its
    // end.
    const WindowDefinition& w = config->windows.at(0);
    EXPECT_EQ(w.label, "main");
    // The program's own document asks for 1280 by 800, so the two tests together show that a given
    // size replaces the default.
    EXPECT_EQ(w.width, 800);
    EXPECT_EQ(w.height, 600);
    EXPECT_FALSE(w.title);
    EXPECT_EQ(w.title_bar_style, TitleBarStyle::Visible);
    EXPECT_FALSE(w.hidden_title);
    EXPECT_EQ(w.url, "index.html");
}

// Each row holds one mistake and a piece of the message it must cause. Only that piece is
// compared, so the wording around it may change. For a wrong key or value the piece is the key's
// name, which lets the author of the document find the place. No row gives a version, and the
// message must still name the row's own mistake.
TEST(AppConfig, MalformedDocumentsAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* message_part;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "must be an object"},
        {R"({"identifier": "x", "productName": "P", "colour": 1})", "unknown key \"colour\""},
        {R"({"identifier": "x", "productName": "P", "app": {"windows": [{"widht": 3}]}})", "unknown key \"widht\""},
        {R"({"identifier": "x", "productName": "P", "app": {"windows": [{"width": "wide"}]}})", "width"},
        {R"({"identifier": "x", "productName": "P", "app": {"windows": [{"titleBarStyle": "Fancy"}]}})",
         "titleBarStyle"},
        {R"({"identifier": "", "productName": "P"})", "identifier"},
    };
    for (const auto& c : cases) {
        auto config = parse_app_config(c.json);
        // An accepted document ends the whole test here, because error() on the next line needs a
        // failed result. The rows after it are then not tried.
        ASSERT_FALSE(config.ok()) << c.json;
        EXPECT_NE(config.error().message.find(c.message_part), std::string::npos)
            << c.json << " -> " << config.error().message;
    }
}

// The rows hold the reader to exactly three numeric parts. A leading zero is refused both in a
// part (01.0.0) and in a numeric pre-release (1.0.0-01), and a dash must be followed by something.
TEST(SemVer, ParsesAndRefusesVersions) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"1.0.0-beta.0", true},     {"0.0.1", true},   {"10.20.30+build.5", true},
        {"1.0.0-rc.1+sha.x", true}, {"1.0", false},    {"1.0.0.0", false},
        {"01.0.0", false},          {"1.0.0-", false}, {"1.0.0-01", false},
        {"1.0.0-b@d", false},       {"", false},       {"a.b.c", false},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_semver(c.text).ok(), c.ok) << c.text;
    auto version = parse_semver("1.0.0-beta.0");
    ASSERT_TRUE(version.ok());
    // Writing the version back gives the text it was read from: the dash returns with the
    // pre-release, and an empty build part adds no +.
    EXPECT_EQ(version->to_string(), "1.0.0-beta.0");
}

// Parsing accepts the version "one", and only package_info_of refuses it. A caller must check both
// results; a parsed configuration does not yet mean a usable version.
TEST(AppConfig, BadVersionFailsThePackageInformation) {
    auto config = parse_app_config(R"({"identifier": "x.y", "productName": "P", "version": "one"})");
    ASSERT_TRUE(config.ok());
    auto package = package_info_of(*config);
    ASSERT_FALSE(package.ok());
    EXPECT_NE(package.error().message.find("invalid version \"one\""), std::string::npos);
}

}  // namespace
}  // namespace zarn::app
