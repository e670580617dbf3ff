// The zoom-state file: what is read, what rejects the whole text, and the
// exact text written.

#include <gtest/gtest.h>

#include <string>

#include "services/zoom/zoom_state_file.h"

namespace zarn::services {
namespace {

TEST(ZoomStateFile, ReadsLevelsByLabelOnSteps) {
    // 2 is written as an integer and still reads as 2.0; 0.7 lands on 0.67, which is 0.03 away,
    // rather than on 0.75, which is 0.05 away.
    auto levels = parse_zoom_file(R"( {"main": 1.25, "settings": 0.7, "odd": 2} )");
    ASSERT_TRUE(levels.ok()) << levels.error().message;
    EXPECT_EQ(*levels, (ZoomLevels{{"main", 1.25}, {"settings", 0.67}, {"odd", 2.0}}));
    EXPECT_EQ(parse_zoom_file("{}").value(), ZoomLevels{});
}

TEST(ZoomStateFile, RejectsTheWholeTextForAnyBadPart) {
    // One bad entry discards the good ones too: 0.1 lies below the smallest step, 0.5, so the
    // valid "other" is lost with it. 7 lies above the largest, 3.0, and 1e400 is beyond the range
    // of a double.
    const char* cases[] = {
        "",
        "{",
        "not json",
        "[1.25]",
        "1.25",
        "null",
        R"({"main": "1.25"})",
        R"({"main": true})",
        R"({"main": null})",
        R"({"main": {"level": 1.25}})",
        R"({"main": 7})",
        R"({"main": 0.1, "other": 1.0})",
        R"({"main": -1})",
        R"({"main": 1e400})",
        R"({"main": 1.25} trailing)",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_zoom_file(text).ok());
    }
    EXPECT_FALSE(parse_zoom_file(R"({"main": 1.25, "pad": ")" + std::string(kMaxZoomFileBytes, 'x') + "\"}").ok());
}

TEST(ZoomStateFile, WritesLabelsInOrderAndReadsBackTheSame) {
    // Both levels are exact steps, so reading changes neither; a level such as 0.7 would come back
    // as 0.67.
    const ZoomLevels levels{{"main", 1.25}, {"about", 0.67}};
    const std::string text = write_zoom_file(levels);
    EXPECT_EQ(text, "{\n  \"about\": 0.67,\n  \"main\": 1.25\n}");
    EXPECT_EQ(parse_zoom_file(text).value(), levels);
    EXPECT_EQ(write_zoom_file({}), "{}");
}

}  // namespace
}  // namespace zarn::services
