// The "image" service's commands as the page calls them: images made from
// RGBA, from PNG or JPEG bytes and from files, read back by resource id, and
// the refusals for wrong sizes, wrong bytes, other formats and unknown or
// closed ids.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "shell/app/resources/image_resource.h"
#include "tests/support/service_call.h"
#include "tests/unit/image/encoded_fixture.h"
#include "tests/unit/window_state/temp_dir.h"

namespace zarn::app {
namespace {

using nlohmann::json;
using testing::Alpha;

// Each test gets a harness of its own, so resources made by one test are not counted in another.
// The answer method fixes the service to "image" and returns either the command's result or a
// string starting with "error: ".
class ImageService : public ::testing::Test {
protected:
    json answer(const std::string& command, json args) { return harness_.answer("image", command, std::move(args)); }
    testing::ServiceHarness harness_;
};

TEST_F(ImageService, MakesAnImageFromRgbaAndReadsItBack) {
    // The application is used only once it is known to be built; a failed build ends the test here
    // with its message.
    ASSERT_TRUE(harness_.built()) << harness_.error();
    // Six pixels of four bytes make the 24 values for 3x2. The third pixel is blue with alpha 0,
    // so a round trip that premultiplied the colours would lose its 255.
    const json rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    json rid = answer("new", {{"rgba", rgba}, {"width", 3}, {"height", 2}});
    // A refusal would come back as a string, so this check stops the test before the answer is
    // used as an id.
    ASSERT_TRUE(rid.is_number_unsigned()) << rid;
    EXPECT_EQ(answer("size", {{"rid", rid}}), json({{"width", 3}, {"height", 2}}));
    EXPECT_EQ(answer("rgba", {{"rid", rid}}), rgba);

    // Menus take the same object from the resource table.
    auto image = harness_.app().resources().get<ImageResource>(rid.get<ResourceId>());
    // The lookup by type must find the image under the very number the page was given.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3u);
    EXPECT_EQ(image->rgba().size(), 24u);
}

TEST_F(ImageService, DecodesPngAndJpegBytes) {
    auto png = answer("from_bytes", {{"bytes", testing::encode_test_image("png", 4, 2)}});
    ASSERT_TRUE(png.is_number_unsigned()) << png;
    EXPECT_EQ(answer("size", {{"rid", png}}), json({{"width", 4}, {"height", 2}}));
    // The fixture rebuilds the pixels from the same formula the encoder used, so the exact
    // comparison holds for PNG without a stored file.
    EXPECT_EQ(answer("rgba", {{"rid", png}}), json(testing::test_image_rgba(4, 2)));

    // The same file as the call's raw byte payload.
    auto raw = harness_.answer("image", "from_bytes", testing::encode_test_image("png", 4, 2));
    // Here the bytes are the whole payload and not a list under the key "bytes"; both forms must
    // lead to the same pixels.
    ASSERT_TRUE(raw.is_number_unsigned()) << raw;
    EXPECT_EQ(answer("rgba", {{"rid", raw}}), json(testing::test_image_rgba(4, 2)));
    EXPECT_EQ(harness_.answer("image", "from_bytes", std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}),
              "error: unsupported image format: expected PNG or JPEG");

    // JPEG changes pixel values, so only the size is compared for this one.
    auto jpeg = answer("from_bytes", {{"bytes", testing::encode_test_image("jpeg", 9, 5, Alpha::dropped)}});
    ASSERT_TRUE(jpeg.is_number_unsigned()) << jpeg;
    // The PNG resource is still open, so the new image must have another id.
    EXPECT_NE(jpeg, png);
    EXPECT_EQ(answer("size", {{"rid", jpeg}}), json({{"width", 9}, {"height", 5}}));
}

TEST_F(ImageService, ReadsImageFilesAndRefusesOtherFiles) {
    testing::TempDir dir;
    const std::string png_path = dir.path() + "/icon.png";
    const std::string text_path = dir.path() + "/secret.png";
    {
        auto png = testing::encode_test_image("png", 2, 3);
        // The unnamed stream is destroyed at the end of its statement, which writes the data out
        // before from_path opens the file.
        std::ofstream(png_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::ofstream(text_path) << "token=hunter2";
    }
    auto rid = answer("from_path", {{"path", png_path}});
    ASSERT_TRUE(rid.is_number_unsigned()) << rid;
    EXPECT_EQ(answer("size", {{"rid", rid}}), json({{"width", 2}, {"height", 3}}));

    // The name ends in .png but the content is text, so it has to be refused by content. The
    // message may quote the path, not what the file holds.
    auto refused = answer("from_path", {{"path", text_path}});
    EXPECT_EQ(refused, "error: image file `" + text_path + "`: unsupported image format: expected PNG or JPEG");
    // Searching the dumped answer covers the whole of it, whatever its JSON type.
    EXPECT_EQ(refused.dump().find("hunter2"), std::string::npos);
    EXPECT_EQ(answer("from_path", {{"path", dir.path()}}),
              "error: image path `" + dir.path() + "` is not a regular file");
    EXPECT_EQ(answer("from_path", {{"path", 7}}),
              "error: invalid args `path` for command `from_path`: invalid type: integer `7`, expected a string");
}

TEST_F(ImageService, RefusesBadImageArguments) {
    struct Case {
        const char* command;
        json args;
        std::string error;
    };
    // Errors about one argument share this prefix, which names the argument and the command.
    // Errors about the image itself, such as its size, carry only "error: ".
    const std::string new_rgba = "error: invalid args `rgba` for command `new`: ";
    // Rows without rgba show the order of the checks: with a size over the limits the size is
    // reported, with 1x1 the missing key is. For 16384x16384 each side is just allowed, but the
    // pixels would take 1 GiB. Errors inside a list give the index counted from 0.
    const Case cases[] = {
        {"new",
         {{"rgba", {1, 2, 3}}, {"width", 1}, {"height", 1}},
         new_rgba + "expected 4 bytes (width x height x 4) for a 1x1 image, got 3"},
        {"new",
         {{"rgba", json::array()}, {"width", 2}, {"height", 2}},
         new_rgba + "expected 16 bytes (width x height x 4) for a 2x2 image, got 0"},
        {"new",
         {{"rgba", {1, 2, 3, 300}}, {"width", 1}, {"height", 1}},
         new_rgba + "invalid value: integer `300` at index 3, expected a byte (0 to 255)"},
        {"new",
         {{"rgba", {1, 2, -1, 4}}, {"width", 1}, {"height", 1}},
         new_rgba + "invalid value: integer `-1` at index 2, expected a byte (0 to 255)"},
        {"new",
         {{"rgba", {1, 2, "3", 4}}, {"width", 1}, {"height", 1}},
         new_rgba + "invalid type: string \"3\" at index 2, expected a byte (0 to 255)"},
        {"new",
         {{"rgba", "AAAA"}, {"width", 1}, {"height", 1}},
         new_rgba + "invalid type: string \"AAAA\", expected a sequence of bytes"},
        {"new", {{"width", 1}, {"height", 1}}, new_rgba + "command new missing required key rgba"},
        // Sizes are refused before the pixels are looked at.
        {"new",
         {{"width", 100000}, {"height", 1}},
         "error: image size 100000x1 is too large: each side may be at most 16384 pixels"},
        {"new",
         {{"width", 16384}, {"height", 16384}},
         "error: image size 16384x16384 is too large: at most 256 MiB of RGBA pixels"},
        {"new", {{"rgba", json::array()}, {"width", 0}, {"height", 0}}, "error: image size 0x0 is empty"},
        {"new",
         {{"rgba", {1, 2, 3, 4}}, {"width", -1}, {"height", 1}},
         "error: invalid args `width` for command `new`: invalid value: integer `-1`, expected u32"},
        {"new",
         {{"rgba", {1, 2, 3, 4}}, {"width", 1}},
         "error: invalid args `height` for command `new`: command new missing required key height"},
        {"from_bytes", {{"bytes", {71, 73, 70, 56, 57, 97}}}, "error: unsupported image format: expected PNG or JPEG"},
        {"from_bytes", {{"bytes", json::array()}}, "error: unsupported image format: expected PNG or JPEG"},
        {"from_bytes",
         {{"bytes", {1.5}}},
         "error: invalid args `bytes` for command `from_bytes`: invalid type: floating point `1.5` at index 0, "
         "expected a byte (0 to 255)"},
        {"from_bytes", json::object(),
         "error: invalid args `bytes` for command `from_bytes`: command from_bytes missing required key bytes"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(c.command, c.args), c.error) << c.command << " " << c.args;
    // A refused command must leave no resource behind; since each call above was refused, the
    // table is still empty.
    EXPECT_EQ(harness_.app().resources().size(), 0u);
}

TEST_F(ImageService, RefusesUnknownAndClosedIds) {
    json rid = answer("new", {{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}});
    ASSERT_TRUE(rid.is_number_unsigned()) << rid;
    // Closing belongs to the "resources" service, so this goes to the harness directly and not
    // through the fixture's answer method.
    EXPECT_EQ(harness_.answer("resources", "close", json{{"rid", rid}}), nullptr);
    // A closed id gets the same wording as one that was never handed out.
    const std::string closed = "error: image resource " + rid.dump() + " not found";
    EXPECT_EQ(answer("size", {{"rid", rid}}), closed);
    EXPECT_EQ(answer("rgba", {{"rid", rid}}), closed);
    // 4000000000 still fits in a u32, whose largest value is 4294967295, so the argument is read
    // and the lookup is what fails.
    EXPECT_EQ(answer("size", {{"rid", 4000000000u}}), "error: image resource 4000000000 not found");
    // A string of digits is not converted to a number.
    EXPECT_EQ(answer("rgba", {{"rid", "1"}}),
              "error: invalid args `rid` for command `rgba`: invalid type: string \"1\", expected u32");
    EXPECT_EQ(answer("size", json::object()),
              "error: invalid args `rid` for command `size`: command size missing required key rid");
    // An unknown command is reported as such, although the id passed with it is closed too.
    EXPECT_EQ(answer("scale", {{"rid", rid}}), "error: no such command");
}

}  // namespace
}  // namespace zarn::app
