// The window-state file's reader and writer: which texts are read and into
// what, which are rejected whole, and the exact bytes written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "services/window_state/file/state_file_format.h"
#include "tests/unit/window_state/window_state_harness.h"

namespace zarn::services {
namespace {

using testing::snapshot;

// The reader's tests feed texts to parse_state_file and compare the records or expect an error;
// the writer's tests compare exact bytes, and a last one sends records through both. Reading is
// strict and all or nothing: a single fault anywhere yields an error and no records. A record may
// be an object with named fields or an array of ten values in a fixed order, while the writer
// produces the object form. These fields, as text, and kMain, as a value, describe the same window
// and must be changed together.
constexpr const char* kMainFields =
    R"("width": 2560, "height": 1600, "x": -20, "y": 30, "prev_x": 1, "prev_y": 2,
       "maximized": false, "visible": true, "decorated": true, "fullscreen": false)";

// extra goes in front of the fields, so it has to end with a comma to keep the object well formed.
std::string main_record(const std::string& extra = "") {
    return std::string(R"({"main": {)") + extra + kMainFields + "}}";
}

// The arguments follow the order of the array form, which is why the same ten values can be read
// off in both.
const WindowSnapshot kMain = snapshot(2560, 1600, -20, 30, 1, 2, false, true, true, false);

TEST(StateFileReader, ReadsEveryRecordInEitherForm) {
    struct Case {
        const char* what;
        std::string text;
        SnapshotRecords expected;
    };
    // Inside an ignored value nothing is checked beyond its being JSON: "meta" may hold "width"
    // twice, though a repeated key directly in a record is a fault. The numeric limits are 2^32 -
    // 1 for width and height and the int32 range for the positions. The accented label is split
    // into two literals because the c of "cond" is a hex digit and would be read as part of the
    // \xA9 escape.
    const Case cases[] = {
        {"object record", main_record(), {{"main", kMain}}},
        {"array record", R"({"main": [2560, 1600, -20, 30, 1, 2, false, true, true, false]})", {{"main", kMain}}},
        {"keys in another order",
         R"({"main": {"fullscreen": false, "decorated": true, "visible": true, "maximized": false,
                      "prev_y": 2, "prev_x": 1, "y": 30, "x": -20, "height": 1600, "width": 2560}})",
         {{"main", kMain}}},
        {"other keys of any shape are ignored",
         main_record(R"("zoom": 1.5, "tabs": [1, {"a": [{}]}], "meta": {"width": "x", "width": "y"}, "n": null, )"),
         {{"main", kMain}}},
        {"whitespace around the object", " \n\t" + main_record() + " \r\n\t ", {{"main", kMain}}},
        {"no records", "{}", {}},
        {"limits of each field",
         R"({"w": [4294967295, 0, -2147483648, 2147483647, -2147483648, 2147483647, true, false, false, true]})",
         {{"w", snapshot(4294967295U, 0, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, true, false, false, true)}}},
        {"several labels, any bytes",
         R"({"main": [1, 2, 3, 4, 5, 6, false, true, true, false], "": [0, 0, 0, 0, 0, 0, false, true, true, false],
             "s\u00e9cond \"q\"": [7, 8, 9, 10, 11, 12, true, true, false, false]})",
         {{"main", snapshot(1, 2, 3, 4, 5, 6, false, true, true, false)},
          {"", WindowSnapshot{}},
          {"s\xC3\xA9"
           "cond \"q\"",
           snapshot(7, 8, 9, 10, 11, 12, true, true, false, false)}}},
    };
    for (const auto& c : cases) {
        auto records = parse_state_file(c.text);
        // Stops before the records are dereferenced, which needs a successful result.
        ASSERT_TRUE(records.ok()) << c.what << ": " << records.error().message;
        EXPECT_EQ(*records, c.expected) << c.what;
    }
}

TEST(StateFileReader, RejectsTheWholeFileOnAnyFault) {
    // Valid as a record by itself, so a case built from it fails for the one fault that surrounds
    // it.
    const std::string valid_array = "[1, 2, 3, 4, 5, 6, false, true, true, false]";
    struct Case {
        const char* what;
        std::string text;
    };
    // Numbers are judged by how they are written as well as by value: 2.0 and 1e3 are whole but
    // are refused. Ranges end exactly at the field's type, so 4294967296 is one too many for width
    // and 2147483648 one too many for x. The truncated text stops right after the comma behind the
    // height. The last case gives its length of 3, because a string built from the literal alone
    // would end at the nul and be a valid "{}".
    const Case cases[] = {
        {"missing field", R"({"main": {"width": 1, "height": 2, "x": 3, "y": 4, "prev_x": 5, "prev_y": 6,
                                       "maximized": false, "visible": true, "decorated": true}})"},
        {"field given twice", main_record(R"("width": 5, )")},
        {"other key given twice", main_record(R"("zoom": 1, "zoom": 2, )")},
        {"label given twice", R"({"main": )" + valid_array + R"(, "main": )" + valid_array + "}"},
        {"width as text", R"({"main": {"width": "10", "height": 2, "x": 3, "y": 4, "prev_x": 5, "prev_y": 6,
                                       "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})"},
        {"negative width", R"({"main": [-1, 2, 3, 4, 5, 6, false, true, true, false]})"},
        {"width of 2^32", R"({"main": [4294967296, 2, 3, 4, 5, 6, false, true, true, false]})"},
        {"fractional height", R"({"main": [1, 2.5, 3, 4, 5, 6, false, true, true, false]})"},
        {"integer written as a float", R"({"main": [1, 2.0, 3, 4, 5, 6, false, true, true, false]})"},
        {"exponent", R"({"main": [1e3, 2, 3, 4, 5, 6, false, true, true, false]})"},
        {"x above int32", R"({"main": [1, 2, 2147483648, 4, 5, 6, false, true, true, false]})"},
        {"prev_y below int32", R"({"main": [1, 2, 3, 4, 5, -2147483649, false, true, true, false]})"},
        {"huge number", R"({"main": [1, 2, 3, 4, 5, 99999999999999999999999, false, true, true, false]})"},
        {"flag as a number", R"({"main": [1, 2, 3, 4, 5, 6, 0, true, true, false]})"},
        {"flag as text", R"({"main": [1, 2, 3, 4, 5, 6, false, "true", true, false]})"},
        {"flag null", R"({"main": [1, 2, 3, 4, 5, 6, false, true, null, false]})"},
        {"field holds an object", R"({"main": [{}, 2, 3, 4, 5, 6, false, true, true, false]})"},
        {"field holds an array", R"({"main": [1, 2, 3, 4, 5, 6, false, true, true, []]})"},
        {"nine values", R"({"main": [1, 2, 3, 4, 5, 6, false, true, true]})"},
        {"eleven values", R"({"main": [1, 2, 3, 4, 5, 6, false, true, true, false, 0]})"},
        {"eleventh value a container", R"({"main": [1, 2, 3, 4, 5, 6, false, true, true, false, []]})"},
        {"record is a number", R"({"main": 5})"},
        {"record is null", R"({"main": null})"},
        {"record is text", R"({"main": "x"})"},
        {"top level is an array", "[" + valid_array + "]"},
        {"top level is text", R"("main")"},
        {"top level is a number", "1"},
        {"empty text", ""},
        {"only whitespace", " \n "},
        {"text after the object", main_record() + " x"},
        {"second object", "{}{}"},
        {"comma after the object", "{},"},
        {"truncated", main_record().substr(0, 40)},
        {"comment", "{} // note"},
        {"invalid UTF-8 in a label", "{\"m\xff\": " + valid_array + "}"},
        {"nul byte after the object", std::string("{}\0", 3)},
    };
    for (const auto& c : cases) {
        auto records = parse_state_file(c.text);
        EXPECT_FALSE(records.ok()) << c.what;
        // EXPECT_FALSE does not stop the test, so the error is asked for only when there is one.
        if (!records.ok()) {
            EXPECT_FALSE(records.error().message.empty()) << c.what;
        }
    }
}

TEST(StateFileWriter, WritesTheExactLayout) {
    // Indented by two spaces a level, with no newline after the last brace.
    const std::string one_window =
        "{\n"
        "  \"main\": {\n"
        "    \"width\": 2560,\n"
        "    \"height\": 1600,\n"
        "    \"x\": -20,\n"
        "    \"y\": 30,\n"
        "    \"prev_x\": 1,\n"
        "    \"prev_y\": 2,\n"
        "    \"maximized\": false,\n"
        "    \"visible\": true,\n"
        "    \"decorated\": true,\n"
        "    \"fullscreen\": false\n"
        "  }\n"
        "}";
    const std::string text = write_state_file({{"main", kMain}});
    EXPECT_EQ(text, one_window);
    // The outer braces, the label's line, its closing brace and ten fields make 14 lines, parted
    // by 13 newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, 14);

    // With no records the braces stay together on one line.
    EXPECT_EQ(write_state_file({}), "{}");

    // The labels are given as z"q, then a, and come out sorted, so the output does not depend on
    // the order of insertion. The quote in the label is escaped. The default record is not all
    // zeros: visible and decorated start as true.
    const std::string two_windows =
        write_state_file({{"z\"q", snapshot(1, 2, 3, 4, 5, 6, true, false, false, true)}, {"a", WindowSnapshot{}}});
    EXPECT_EQ(two_windows,
              "{\n  \"a\": {\n    \"width\": 0,\n    \"height\": 0,\n    \"x\": 0,\n    \"y\": 0,\n"
              "    \"prev_x\": 0,\n    \"prev_y\": 0,\n    \"maximized\": false,\n    \"visible\": true,\n"
              "    \"decorated\": true,\n    \"fullscreen\": false\n  },\n"
              "  \"z\\\"q\": {\n    \"width\": 1,\n    \"height\": 2,\n    \"x\": 3,\n    \"y\": 4,\n"
              "    \"prev_x\": 5,\n    \"prev_y\": 6,\n    \"maximized\": true,\n    \"visible\": false,\n"
              "    \"decorated\": false,\n    \"fullscreen\": true\n  }\n}");
}

TEST(StateFileWriter, WhatIsWrittenReadsBackTheSame) {
    // The second label has a control byte and a tab, which JSON allows in a string only when
    // escaped, and a three-byte UTF-8 character. Its numbers sit at the ends of their ranges,
    // where a narrower or signed conversion on either side would change them.
    const SnapshotRecords records = {
        {"main", kMain},
        {"\x01tab\t\xE2\x82\xAC", snapshot(4294967295U, 1, INT32_MIN, INT32_MAX, -1, 0, true, false, true, true)},
    };
    auto again = parse_state_file(write_state_file(records));
    ASSERT_TRUE(again.ok()) << again.error().message;
    // Compares whole maps, so a lost, added or renamed label fails as well as a changed field.
    EXPECT_EQ(*again, records);
}

}  // namespace
}  // namespace zarn::services
