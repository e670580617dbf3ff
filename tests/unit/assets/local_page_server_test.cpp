// Serving the local pages: which file a request address reaches, and with
// which content type, on the real embedded pages and on small fixtures.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "shell/assets/local_page_server.h"
#include "tests/unit/assets/brotli_fixture.h"
#include "tests/unit/assets/page_files.h"
#include "zarn_assets_test_pages.h"

namespace zarn::assets {
namespace {

using testing::FixtureTable;
using testing::read_page_source;

// Sends each request address through serve_local_page and compares status, type and bytes with
// what the row expects. The first suite uses the real embedded pages and reads the expected bytes
// from the source tree, so one row checks the address lookup, the choice of type and the unpacked
// contents together. The later tests build small fixture tables for what the real pages do not
// offer: contents that contradict their names, an entry that cannot be read, and a table with no
// index page.
struct ServeCase {
    // These members are views and own nothing, so a row has to be built from text that outlives
    // the suite, as the string literals below do.
    std::string_view uri;
    std::string_view file;  // source file whose bytes come back
    // Compared as the whole value, so an added parameter such as a charset would fail the row.
    std::string_view content_type;

    // GoogleTest finds this by argument-dependent lookup and shows the address for a failing row;
    // without it the row would be printed as raw object bytes.
    friend void PrintTo(const ServeCase& c, std::ostream* out) { *out << c.uri; }
};

class ServeLocalPage : public ::testing::TestWithParam<ServeCase> {};

TEST_P(ServeLocalPage, AnswersWithTheFileAndType) {
    const ServeCase& c = GetParam();
    const LocalPageResponse response = serve_local_page(testing::local_pages(), c.uri);
    // This holds for the fallback rows too: an address that names no file, such as /missing.css,
    // is answered with the index page and 200, not with 404.
    EXPECT_EQ(response.status, 200) << c.uri;
    EXPECT_EQ(response.content_type, c.content_type) << c.uri;
    // Comparing inside EXPECT_TRUE keeps two complete files out of the log on a mismatch. A source
    // file that cannot be opened reads as an empty string, so a mistyped file name in a row fails
    // here against any page that has contents.
    EXPECT_TRUE(response.body == read_page_source(c.file)) << c.uri << " should give " << c.file;
}

// The decoded path is matched literally, letter case included, with no folding of dot segments or
// doubled slashes: /assets%2Fjavascript.svg finds its file, while /assets/../styles.css and
// //styles.css end at the index page. File and type are separate expectations: /missing.css gives
// the index bytes as text/html because sniffing sees markup, and /missing.svg gives the same bytes
// as image/svg+xml.
INSTANTIATE_TEST_SUITE_P(
    RequestAddresses, ServeLocalPage,
    ::testing::Values(
        // The files under their own names.
        ServeCase{"zarn://localhost/index.html", "index.html", "text/html"},
        ServeCase{"zarn://localhost/styles.css", "styles.css", "text/css"},
        ServeCase{"zarn://localhost/main.js", "main.js", "text/javascript"},
        ServeCase{"zarn://localhost/favicon.svg", "favicon.svg", "image/svg+xml"},
        ServeCase{"zarn://localhost/assets/javascript.svg", "assets/javascript.svg", "image/svg+xml"},
        ServeCase{"zarn://localhost/assets/shell-logo.svg", "assets/shell-logo.svg", "image/svg+xml"},
        ServeCase{"zarn://localhost/offline.html", "offline.html", "text/html"},
        ServeCase{"zarn://localhost/offline.css", "offline.css", "text/css"},
        // The offline page reads its query in script; the server ignores it.
        ServeCase{"zarn://localhost/offline.html?reason=insecure&host=a.example&target=https%3A%2F%2Fa.example%2F",
                  "offline.html", "text/html"},
        // The origin itself and its root.
        ServeCase{"zarn://localhost", "index.html", "text/html"},
        ServeCase{"zarn://localhost/", "index.html", "text/html"},
        ServeCase{"zarn://localhost?x=1", "index.html", "text/html"},
        ServeCase{"zarn://localhost/#/reader", "index.html", "text/html"},
        // Query and fragment are ignored; one trailing slash is dropped.
        ServeCase{"zarn://localhost/styles.css?x#y", "styles.css", "text/css"},
        ServeCase{"zarn://localhost/styles.css?x=1#y", "styles.css", "text/css"},
        ServeCase{"zarn://localhost/styles.css#y?x", "styles.css", "text/css"},
        ServeCase{"zarn://localhost/main.js/", "main.js", "text/javascript"},
        ServeCase{"zarn://localhost/index", "index.html", "text/html"},
        // Paths that name no file get the index page, typed by sniffing it.
        ServeCase{"zarn://localhost/feed/42", "index.html", "text/html"},
        ServeCase{"zarn://localhost/main", "index.html", "text/html"},
        ServeCase{"zarn://localhost/assets", "index.html", "text/html"},
        ServeCase{"zarn://localhost/assets/", "index.html", "text/html"},
        ServeCase{"zarn://localhost/missing.css", "index.html", "text/html"},
        ServeCase{"zarn://localhost/missing.js", "index.html", "text/html"},
        ServeCase{"zarn://localhost/STYLES.CSS", "index.html", "text/html"},
        // ...except that a path ending in ".svg" is typed by its extension.
        ServeCase{"zarn://localhost/missing.svg", "index.html", "image/svg+xml"},
        // Percent-encoded names decode to table keys.
        ServeCase{"zarn://localhost/%73tyles.css", "styles.css", "text/css"},
        ServeCase{"zarn://localhost/%6D%61%69%6E.js", "main.js", "text/javascript"},
        ServeCase{"zarn://localhost/assets%2Fjavascript.svg", "assets/javascript.svg", "image/svg+xml"},
        // Escape attempts and malformed input reach nothing but the table.
        ServeCase{"zarn://localhost/../../../etc/passwd", "index.html", "text/html"},
        ServeCase{"zarn://localhost/%2e%2e/%2e%2e/etc/passwd", "index.html", "text/html"},
        ServeCase{"zarn://localhost/..%2F..%2Fetc%2Fpasswd", "index.html", "text/html"},
        ServeCase{"zarn://localhost/%2F%2Fetc%2Fpasswd", "index.html", "text/html"},
        ServeCase{"zarn://localhost//styles.css", "index.html", "text/html"},
        ServeCase{"zarn://localhost/./styles.css", "index.html", "text/html"},
        ServeCase{"zarn://localhost/assets/../styles.css", "index.html", "text/html"},
        ServeCase{"zarn://localhost/assets\\javascript.svg", "index.html", "image/svg+xml"},
        ServeCase{"zarn://localhost/%5C..%5Cstyles.css", "index.html", "text/html"},
        ServeCase{"zarn://localhost/styles.css%00", "index.html", "text/html"},
        ServeCase{"zarn://localhost/%00", "index.html", "text/html"},
        ServeCase{"zarn://localhost/%c0%ae%c0%ae/%c0%afstyles.css", "index.html", "text/html"},
        ServeCase{"zarn://localhost/%e0%80%ae%e0%80%ae/etc/passwd", "index.html", "text/html"},
        ServeCase{"zarn://localhost/%ff%fe%fd", "index.html", "text/html"},
        ServeCase{"zarn://localhost/%", "index.html", "text/html"},
        ServeCase{"zarn://localhost/styles.css%", "index.html", "text/html"},
        ServeCase{"zarn://localhost/styles.css%2", "index.html", "text/html"},
        ServeCase{"zarn://localhost/%zzstyles.css", "index.html", "text/html"},
        ServeCase{"zarn://localhost/file:///etc/passwd", "index.html", "text/html"}));

// A mislabelled or unnamed file on a fixture table: sniffing decides unless
// it finds nothing but plain text or unknown binary, then the extension
// decides, with "text/html" for anything it does not know.
TEST(ServeLocalPageTypes, SniffingDecidesBeforeTheExtension) {
    FixtureTable table;
    table.add("/index.html", "home");  // sniffs as plain text: typed by "html"
    // The markup is recognised from the contents, so the "css" in the name is not consulted and
    // the answer is text/html.
    table.add("/page.css", "<!doctype html><p>not a style sheet");
    // The length is given because the data ends in two NUL bytes; built from the bare literal, the
    // string would stop at the first of them and hold 8 bytes instead of 10.
    table.add("/logo.js", std::string("\x89PNG\r\n\x1A\n\x00\x00", 10));
    table.add("/notes.txt", "just words");
    // Control bytes without a known signature sniff as unknown binary, which leaves the decision
    // to "js".
    table.add("/blob.js", std::string("\x01\x02\x03", 3));
    table.add("/module.mjs", "export {};");
    // The literal is split because the "b" of "body" is a hex digit and would be read as part of
    // the escape before it. The byte-order mark makes the contents sniff as plain text, so "css"
    // decides.
    table.add("/bom.css",
              "\xEF\xBB\xBF"
              "body {}");
    table.add("/README", "no extension");
    // The counterpart of page.css: here too the contents look like markup, yet for "svg" the
    // extension wins.
    table.add("/picture.svg", "<html> claims to be a page");
    const EmbeddedAssets assets = table.assets();

    // The last three addresses name no entry and receive "home" from /index.html. That sniffs as
    // plain text, so the requested extension decides: other.css gives text/css, and other.JS gives
    // text/javascript, which shows that extensions are compared without regard to case, unlike
    // file names.
    const struct {
        std::string_view uri;
        std::string_view content_type;
    } cases[] = {
        {"zarn://localhost/", "text/html"},
        {"zarn://localhost/page.css", "text/html"},
        {"zarn://localhost/logo.js", "image/png"},
        {"zarn://localhost/notes.txt", "text/html"},
        {"zarn://localhost/blob.js", "text/javascript"},
        {"zarn://localhost/module.mjs", "text/javascript"},
        {"zarn://localhost/bom.css", "text/css"},
        {"zarn://localhost/README", "text/html"},
        {"zarn://localhost/picture.svg", "image/svg+xml"},
        // The type follows the requested path, not the file found.
        {"zarn://localhost/page", "text/html"},
        {"zarn://localhost/other.css", "text/css"},
        {"zarn://localhost/other.JS", "text/javascript"},
    };
    for (const auto& c : cases) {
        const LocalPageResponse response = serve_local_page(assets, c.uri);
        EXPECT_EQ(response.status, 200) << c.uri;
        EXPECT_EQ(response.content_type, c.content_type) << c.uri;
    }
}

TEST(ServeLocalPageFailures, UnreadableFileGivesAShortServerError) {
    FixtureTable table;
    // The entry exists but its bytes cannot be turned back into a file, so the lookup succeeds and
    // the answer is 500, not 404.
    table.add_stream("/index.html", {0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    table.add("/styles.css", "p {}");
    const EmbeddedAssets assets = table.assets();

    // Root, full name and unknown path all lead to the same broken entry, so the fallback to the
    // index page has to report the failure as well.
    for (const std::string_view uri : {"zarn://localhost/", "zarn://localhost/index.html", "zarn://localhost/x"}) {
        const LocalPageResponse response = serve_local_page(assets, uri);
        EXPECT_EQ(response.status, 500) << uri;
        EXPECT_EQ(response.content_type, "text/plain");
        EXPECT_FALSE(response.body.empty());
        // Only the bounds are fixed, not empty and under 200 bytes, so the wording can change
        // without touching the test.
        EXPECT_LT(response.body.size(), 200u);
    }
    // The failure belongs to one entry; its neighbour in the same table is still served.
    EXPECT_EQ(serve_local_page(assets, "zarn://localhost/styles.css").status, 200);
}

TEST(ServeLocalPageFailures, TableWithoutIndexAnswersUnknownPathsWithNotFound) {
    FixtureTable table;
    table.add("/styles.css", "p {}");
    const EmbeddedAssets assets = table.assets();

    EXPECT_EQ(serve_local_page(assets, "zarn://localhost/styles.css").status, 200);
    // Both addresses depend on the index page, the first directly and the second as a fallback, so
    // without that entry nothing is left to serve.
    for (const std::string_view uri : {"zarn://localhost", "zarn://localhost/feed/42"}) {
        const LocalPageResponse response = serve_local_page(assets, uri);
        EXPECT_EQ(response.status, 404) << uri;
        EXPECT_EQ(response.content_type, "text/plain");
    }
    // A default-made table has no entries and must give the same 404 for the root.
    EXPECT_EQ(serve_local_page(EmbeddedAssets{}, "zarn://localhost/").status, 404);
}

}  // namespace
}  // namespace zarn::assets
