// Lookup and decompression of embedded files, on small fixture tables.

#include <gtest/gtest.h>

#include "shell/assets/embedded_assets.h"
#include "tests/unit/assets/brotli_fixture.h"

namespace zarn::assets {
namespace {

using namespace std::string_view_literals;
using testing::brotli;
using testing::FixtureTable;

// The misses rule out looser matching: no slash added or removed, no folding of case, no match on
// a prefix.
TEST(EmbeddedAssets, FindsFilesByTheirExactKey) {
    FixtureTable table;
    table.add("/index.html", "<p>home");
    table.add("/styles.css", "p {}");
    // Taken after the last add so that it covers each file; `table` must outlive it, as it owns
    // the bytes.
    const EmbeddedAssets assets = table.assets();

    const EmbeddedFile* file = find_file(assets, "/styles.css");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->path, "/styles.css");
    // The sv suffix keeps the trailing NUL as part of the last key, which a conversion from a
    // plain C string would drop.
    for (const std::string_view miss :
         {"styles.css"sv, "/styles.css/"sv, "/STYLES.CSS"sv, "/styles.cs"sv, ""sv, "/styles.css\0"sv}) {
        EXPECT_EQ(find_file(assets, miss), nullptr) << miss;
    }
}

TEST(EmbeddedAssets, DecompressesToTheOriginalBytes) {
    const std::string large(100000, 'z');  // several output chunks
    // The explicit length of 9 is needed because the text starts with a NUL, at which a C string
    // would end.
    const std::string binary("\x00\x01\xFF\xFE zarn", 9);
    FixtureTable table;
    table.add("/large.txt", large);
    table.add("/binary.bin", binary);
    table.add("/empty.txt", "");
    const EmbeddedAssets assets = table.assets();

    EXPECT_EQ(decompress(*find_file(assets, "/large.txt")).value(), large);
    EXPECT_EQ(decompress(*find_file(assets, "/binary.bin")).value(), binary);
    EXPECT_EQ(decompress(*find_file(assets, "/empty.txt")).value(), "");
}

TEST(EmbeddedAssets, BrokenStreamsAreErrorValuesNamingTheFile) {
    // Cutting the stream in half removes its end marker, so whatever output it gives must not pass
    // as the whole file.
    std::vector<std::uint8_t> truncated = brotli(std::string(5000, 'q') + "tail");
    truncated.resize(truncated.size() / 2);
    // A complete stream followed by one extra byte: finishing early is not enough, the stored
    // bytes have to be used up.
    std::vector<std::uint8_t> trailing = brotli("complete");
    trailing.push_back(0x00);

    FixtureTable table;
    table.add_stream("/garbage.html", {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03});
    table.add_stream("/truncated.html", truncated);
    table.add_stream("/trailing.html", trailing);
    // No bytes at all is an error, unlike a compressed empty text, whose stream still has at least
    // one byte.
    table.add_stream("/nothing.html", {});
    const EmbeddedAssets assets = table.assets();

    for (const EmbeddedFile& file : assets.files) {
        const Result<std::string> body = decompress(file);
        ASSERT_FALSE(body.ok()) << file.path;
        EXPECT_NE(body.error().message.find(file.path), std::string::npos) << body.error().message;
    }
}

}  // namespace
}  // namespace zarn::assets
