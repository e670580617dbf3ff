// The generated table of local pages against the files in src/: same
// bytes, the right script hash, and the loading screen's structure.

#include <glib.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/assets/embedded_assets.h"
#include "tests/unit/assets/page_files.h"
#include "zarn_assets_test_pages.h"

namespace zarn::assets {
namespace {

using testing::read_page_source;

// Paths relative to the source folder; the table's keys are the same paths with a leading slash.
constexpr std::array<std::string_view, 8> kPages = {
    "index.html",   "styles.css", "main.js", "favicon.svg", "assets/javascript.svg", "assets/shell-logo.svg",
    "offline.html", "offline.css"};

// "'sha256-<base64>'" computed independently of the generator's code path.
std::string expected_hash_source(const std::string& bytes) {
    // Hashes the exact bytes with GLib and returns the quoted form that a Content-Security-Policy
    // uses for a script hash. The smart pointers release what GLib allocates with GLib's own
    // functions.
    std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256), g_checksum_free);
    g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
    guint8 digest[32];
    // Passed in as the buffer's capacity and set by the call to the digest's length, 32 for
    // SHA-256.
    gsize size = sizeof digest;
    g_checksum_get_digest(checksum.get(), digest, &size);
    std::unique_ptr<gchar, decltype(&g_free)> base64(g_base64_encode(digest, size), g_free);
    return "'sha256-" + std::string(base64.get()) + "'";
}

// Comparing the key sets catches a page missing from the table as well as an extra one. The loop
// then goes from the source files to the table, so each page is looked up by its key, decompressed
// and compared with its file.
TEST(EmbeddedPages, HoldExactlyTheLocalPagesWithTheirSourceBytes) {
    const EmbeddedAssets& pages = testing::local_pages();
    std::set<std::string_view> keys;
    for (const EmbeddedFile& file : pages.files) {
        keys.insert(file.path);
    }
    std::set<std::string_view> expected_keys = {
        "/index.html",   "/styles.css", "/main.js", "/favicon.svg", "/assets/javascript.svg", "/assets/shell-logo.svg",
        "/offline.html", "/offline.css"};
    EXPECT_EQ(keys, expected_keys);

    for (const std::string_view page : kPages) {
        const EmbeddedFile* file = find_file(pages, "/" + std::string(page));
        ASSERT_NE(file, nullptr) << page;
        const std::string source = read_page_source(page);
        // Checked before the comparison, so a source that could not be read is reported as such
        // and not as a difference.
        ASSERT_FALSE(source.empty()) << page << " is missing from the source folder";
        const Result<std::string> body = decompress(*file);
        ASSERT_TRUE(body.ok()) << body.error().message;
        // Compared inside EXPECT_TRUE, so a mismatch prints the page's name and not two whole
        // files.
        EXPECT_TRUE(*body == source) << page << " differs from its source";
        EXPECT_LT(file->brotli.size(), source.size()) << page;
    }
}

// The hash covers the file as stored in the source folder, so a change of a single byte gives
// another one. Its 32 bytes are ten groups of three and two left over, which makes 44 base64
// characters, the last of them padding.
TEST(EmbeddedPages, ScriptHashIsTheHashOfMainJs) {
    const EmbeddedAssets& pages = testing::local_pages();
    const std::string main_js = read_page_source("main.js");
    ASSERT_EQ(pages.script_hashes.size(), 1u);
    EXPECT_EQ(pages.script_hashes[0], expected_hash_source(main_js));
    EXPECT_TRUE(pages.script_hashes[0].starts_with("'sha256-"));
    EXPECT_TRUE(pages.script_hashes[0].ends_with("='"));  // 32 bytes: one padding character
    EXPECT_TRUE(pages.inline_script_hashes.empty());
}

// Positions of the needles in order; fails the test when one is missing or
// out of order.
void expect_in_order(std::string_view text, const std::vector<std::string_view>& needles) {
    std::size_t from = 0;
    for (const std::string_view needle : needles) {
        // The assertion has to stop the loop here: with npos the next start position would wrap
        // around to a small number.
        const std::size_t at = text.find(needle, from);
        ASSERT_NE(at, std::string_view::npos) << "missing or out of order: " << needle;
        // Moves past the match, so a needle listed twice needs two separate occurrences.
        from = at + needle.size();
    }
}

TEST(EmbeddedPages, IndexPageHeadAndBody) {
    const std::string index = read_page_source("index.html");
    EXPECT_TRUE(index.starts_with("<!doctype html>\n<html lang=\"en\">"));

    const std::size_t head_end = index.find("</head>");
    ASSERT_NE(head_end, std::string::npos);
    // Cut from a view and not from the string itself: substr on the string would make a temporary
    // and leave `head` dangling. The view stays valid as long as `index` does.
    const std::string_view head = std::string_view(index).substr(0, head_end);
    // The bare "<script>" cannot match the module script, whose tag has attributes, so it stands
    // for an inline script that must follow the loading of main.js.
    expect_in_order(
        head, {"<head>", "<meta charset=\"UTF-8\" />", "<link rel=\"stylesheet\" href=\"styles.css\" />",
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />", "<title>Zarn</title>",
               "<script type=\"module\" src=\"/main.js\" defer></script>", "<script>", "</script>"});

    const std::string_view body = std::string_view(index).substr(head_end);
    expect_in_order(
        body, {"<div id=\"app\">", "<div class=\"loading-container\">", "<div class=\"app-icon\">",
               "<img src=\"/favicon.svg\" alt=\"Zarn\" width=\"48\" height=\"48\" />",
               "<div class=\"loading-content\">", "<h1 class=\"app-title\">Zarn</h1>",
               "<p class=\"app-subtitle\">The distraction-free news reader</p>", "<div class=\"loading-spinner\">",
               "<div class=\"spinner\"></div>", "<span class=\"loading-text\">Loading...</span>"});
    // These searches cover the whole page, head included, so even text inside the inline script
    // would count.
    EXPECT_EQ(index.find("<a "), std::string::npos);
    EXPECT_EQ(index.find("<form"), std::string::npos);
    EXPECT_EQ(index.find("greet-"), std::string::npos);
}

// The needles include their quote marks, so another quoting style in the page fails the test.
// Their order is not checked.
TEST(EmbeddedPages, EarlyLinkHandlerLogsItsFixedLines) {
    const std::string index = read_page_source("index.html");
    for (const std::string_view line :
         {"\"window.open called with:\"", "\"Intercepting external URL:\"", "\"Failed to open external link:\"",
          "\"Non-external URL, using original behavior\"", "\"External link clicked:\"",
          "\"Failed to open external link from click:\"", "\"Test button clicked\"", "\"Testing with URL:\"",
          "\"Direct shell.open call succeeded\"", "\"Direct shell.open call failed:\"", "'a[href^=\"http\"]'",
          "window.testExternalLink", "\"noopener,noreferrer\""}) {
        EXPECT_NE(index.find(line), std::string::npos) << line;
    }
}

// Among rules of equal weight the later one wins in CSS, so the dark values take effect only if
// the query follows the rules it overrides.
TEST(EmbeddedPages, DarkSchemeQueryComesLastInTheStyleSheet) {
    const std::string css = read_page_source("styles.css");
    const std::size_t media = css.rfind("@media (prefers-color-scheme: dark)");
    ASSERT_NE(media, std::string::npos);
    for (const std::string_view earlier : {"@keyframes", ".loading-text {", ".dark {", "body {"}) {
        // rfind gives npos, the largest value, when the text is missing, so an absent rule fails
        // this check as well as a late one.
        EXPECT_GT(media, css.rfind(earlier)) << earlier;
    }
    EXPECT_NE(css.find(":root {", media), std::string::npos);
    EXPECT_NE(css.find(".dark {"), std::string::npos);
    EXPECT_NE(css.find("--radius: 0.5rem;"), std::string::npos);
}

// The parts are matched as literal text, so reordering the attributes of a shape fails here even
// when the drawing looks the same.
TEST(EmbeddedPages, MarkIsA68PointDrawingWithItsOwnDarkColours) {
    const std::string mark = read_page_source("favicon.svg");
    for (const std::string_view part :
         {"width=\"68\"", "height=\"68\"", "viewBox=\"0 0 68 68\"",
          "x=\"8.5\" y=\"7.5\" width=\"51\" height=\"51\" rx=\"6.5\"", "cx=\"21\" cy=\"33\" r=\"4\"",
          "cx=\"34\" cy=\"33\" r=\"4\"", "cx=\"47\" cy=\"33\" r=\"4\"", "stdDeviation=\"2\"",
          "@media (prefers-color-scheme: dark)", "#F8F8F8", "#070707"}) {
        EXPECT_NE(mark.find(part), std::string::npos) << part;
    }
}

// The colour that `property` ("fill", "stroke") takes in the first rule for
// `selector` at or after `from`: its hex digits, in upper case.
std::string mark_colour(const std::string& svg, std::size_t from, std::string_view selector,
                        std::string_view property) {
    // The " {" after the selector keeps ".dot" from matching a longer name that starts the same
    // way.
    const std::size_t rule = svg.find(std::string(selector) + " {", from);
    // Failures come back as text in place of a colour, so they show up in the comparison's
    // message. They cannot match by accident: inverse_colour turns their letters outside the hex
    // digits into "?".
    if (rule == std::string::npos) return "no rule " + std::string(selector);
    const std::size_t end = svg.find('}', rule);
    const std::size_t value = svg.find(std::string(property) + ": #", rule);
    // A match past the closing brace belongs to a later rule and does not count.
    if (value == std::string::npos || value > end) return "no " + std::string(property);
    // Skips the property name and the three characters ": #", so for "fill" the digits start 7
    // characters after the match.
    std::string hex = svg.substr(value + property.size() + 3, 6);
    for (char& c : hex) c = static_cast<char>(g_ascii_toupper(c));
    return hex;
}

// Replacing each hex digit d by 15 - d is the same as 255 minus each colour byte: F8 is 248, and
// 255 - 248 is 7, written 07. So F8F8F8 becomes 070707. The input must be in upper case, as
// mark_colour returns it.
std::string inverse_colour(const std::string& hex) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string inverse;
    for (char c : hex) {
        const std::size_t digit = kDigits.find(c);
        inverse += digit == std::string_view::npos ? '?' : kDigits[15 - digit];
    }
    return inverse;
}

// The engine draws an SVG image in the light scheme whatever the page's is,
// so the pages draw the mark's dark look by inverting the image. That gives
// the mark's own dark colours only while they are the exact inverse of its
// light ones.
TEST(EmbeddedPages, MarkInDarkModeIsTheInvertedImageOfItsLightColours) {
    const std::string mark = read_page_source("favicon.svg");
    const std::size_t dark = mark.find("@media (prefers-color-scheme: dark)");
    ASSERT_NE(dark, std::string::npos);
    for (const auto& [selector, property] : std::vector<std::pair<std::string_view, std::string_view>>{
             {".tile", "fill"}, {".tile", "stroke"}, {".dot", "fill"}}) {
        // Only the text before the dark query is searched, so a selector with no light rule is
        // reported and does not pick up its dark one.
        const std::string light_colour = mark_colour(mark.substr(0, dark), 0, selector, property);
        EXPECT_EQ(mark_colour(mark, dark, selector, property), inverse_colour(light_colour))
            << selector << " " << property << " is #" << light_colour << " in light mode";
    }
    const std::string css = read_page_source("styles.css");
    const std::size_t media = css.rfind("@media (prefers-color-scheme: dark)");
    // Starting at the dark query skips an earlier light rule for the same image. Without a query
    // the search starts at npos, finds nothing and fails the assertion.
    const std::size_t rule = css.find(".app-icon img {", media);
    ASSERT_NE(rule, std::string::npos) << "no rule for the mark in the dark-scheme query";
    // The first filter after the rule must be the plain inversion. If there were none, both
    // searches would give npos and compare equal; the next check catches that, since npos is not
    // below the closing brace.
    EXPECT_EQ(css.find("filter: invert(1);", rule), css.find("filter:", rule));
    EXPECT_LT(css.find("filter: invert(1);", rule), css.find('}', rule));
}

}  // namespace
}  // namespace zarn::assets
