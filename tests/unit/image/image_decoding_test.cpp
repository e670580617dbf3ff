// Images from their bytes: the size limits, PNG and JPEG decoded to
// straight RGBA, every other format and broken data refused with a clear
// message, and image files read only when they are regular PNG or JPEG
// files of a bounded size.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/image/image_decoder.h"
#include "shell/image/image_file.h"
#include "shell/image/image_limits.h"
#include "tests/unit/image/encoded_fixture.h"
#include "tests/unit/window_state/temp_dir.h"

namespace zarn::image {
namespace {

using testing::Alpha;
using testing::encode_test_image;
using testing::test_image_rgba;

// The iterator pair copies text.size() bytes and adds no terminator, so a file or decoder gets the
// text alone.
std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The stream closes when the function returns, which flushes the data. A test can therefore read
// the file, or change its length, in the next statement.
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Both overloads give a fixed word on success, so a case that should have been refused shows up as
// "decoded" or "read" in the failed comparison, and error() is called only on a failed result.
std::string error_of(const Result<DecodedImage>& result) { return result ? "decoded" : result.error().message; }
std::string error_of(const Result<std::vector<std::uint8_t>>& result) {
    return result ? "read" : result.error().message;
}

TEST(ImageLimits, AllowBoundedImagesOnly) {
    // Multiplying kMax by itself wraps to 1 in 64 bits, so a byte count worked out before the
    // sides are checked could look tiny. The last case expects the message about the sides.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t width, height;
        std::string expected;
    };
    // Both limits are inclusive: 8192 x 8192 x 4 is 268435456 bytes, exactly 256 MiB, and passes.
    // One more column adds 32768 bytes and is refused.
    const Case cases[] = {
        {1, 1, "4"},
        {16384, 1, "65536"},
        {8192, 8192, "268435456"},
        {0, 5, "image size 0x5 is empty"},
        {16385, 1, "image size 16385x1 is too large: each side may be at most 16384 pixels"},
        {8193, 8192, "image size 8193x8192 is too large: at most 256 MiB of RGBA pixels"},
        {kMax, kMax,
         "image size " + std::to_string(kMax) + "x" + std::to_string(kMax) +
             " is too large: each side may be at most 16384 pixels"},
    };
    for (const auto& c : cases) {
        auto count = rgba_byte_count(c.width, c.height);
        EXPECT_EQ(count ? std::to_string(*count) : count.error().message, c.expected);
        // The yes-or-no check has to agree with the counting one in each case, so a change to one
        // limit must reach both functions.
        EXPECT_EQ(within_image_limits(c.width, c.height), count.ok());
    }
}

TEST(ImageDecoder, DecodesPngToTheSameStraightRgba) {
    for (Alpha alpha : {Alpha::kept, Alpha::dropped}) {
        auto image = decode_image(encode_test_image("png", 5, 3, alpha));
        ASSERT_TRUE(image) << image.error().message;
        EXPECT_EQ(image->width, 5u);
        EXPECT_EQ(image->height, 3u);
        // PNG is lossless, so the pixels must match exactly. Pixel (4, 2) is (40, 40, 42, 251);
        // premultiplied by its alpha, the 40 would become 39, so this comparison also catches
        // colours that are not straight.
        EXPECT_EQ(image->rgba, test_image_rgba(5, 3, alpha));
    }
}

TEST(ImageDecoder, DecodesJpegOpaqueAndCloseToTheOriginal) {
    auto image = decode_image(encode_test_image("jpeg", 8, 8, Alpha::dropped));
    ASSERT_TRUE(image) << image.error().message;
    ASSERT_EQ(image->width, 8u);
    ASSERT_EQ(image->height, 8u);
    const auto original = test_image_rgba(8, 8, Alpha::dropped);
    // The loop below indexes both buffers by the original's size, so a shorter result has to end
    // the test here.
    ASSERT_EQ(image->rgba.size(), original.size());
    // JPEG is lossy: channels stay near their values and alpha is opaque.
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Every fourth byte is an alpha: index 7 is the alpha of the second pixel.
        if (i % 4 == 3) EXPECT_EQ(image->rgba[i], 255) << i;
        else EXPECT_NEAR(image->rgba[i], original[i], 24) << i;
    }
}

TEST(ImageDecoder, RefusesOtherFormatsAndBrokenData) {
    const std::string unsupported = "unsupported image format: expected PNG or JPEG";
    auto png = encode_test_image("png", 4, 4);
    // The signature takes 8 bytes and the header chunk 25 (length, type, 13 bytes of data, CRC),
    // so 40 bytes hold a whole header and then stop 7 bytes into the next chunk.
    std::vector<std::uint8_t> truncated_png(png.begin(), png.begin() + 40);
    std::vector<std::uint8_t> png_signature_only(png.begin(), png.begin() + 8);
    // Four bytes of the PNG signature are not enough to count as a PNG: that case expects the
    // unsupported message, while the full eight bytes above lead to a decoding error.
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
        {{}, unsupported},
        {bytes_of("GIF89a\x01\x00\x01\x00"), unsupported},
        {bytes_of("BM...."), unsupported},
        {bytes_of("RIFF\x10\x00\x00\x00WEBPVP8 "), unsupported},
        {bytes_of("<svg xmlns='http://www.w3.org/2000/svg'/>"), unsupported},
        {bytes_of("\x89PNG"), unsupported},
        {bytes_of("just some text"), unsupported},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(error_of(decode_image(bytes)), expected);
    // These are recognised as PNG and fail later, so only the start of the message is compared;
    // the rest describes the particular failure.
    for (const auto& broken : {truncated_png, png_signature_only})
        EXPECT_TRUE(error_of(decode_image(broken)).starts_with("cannot decode the PNG image: "))
            << error_of(decode_image(broken));
    // The segment length 0x0010 promises 16 bytes, counting its own two, but the data ends after
    // the JFIF name. It is enough to be taken for a JPEG and holds no frame header.
    std::vector<std::uint8_t> jpeg_head = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
    EXPECT_TRUE(error_of(decode_image(jpeg_head)).starts_with("cannot decode the JPEG image: "))
        << error_of(decode_image(jpeg_head));
}

// A real PNG whose header claims `width` x `height`: the data that follows
// is far too short for that, as in a crafted file that asks for gigabytes.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
    // Starting from an encoded 1x1 image keeps the other header fields valid, so the claimed size
    // is the only unusual thing about the file.
    auto png = encode_test_image("png", 1, 1);
    // The header chunk's type and data sit at bytes 12-28, its CRC-32 after them.
    auto put = [&png](std::size_t at, std::uint32_t value) {
        // PNG stores integers with the high byte first: 1000000 is 0x000F4240 and is written as 00
        // 0F 42 40.
        for (std::size_t i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    // The checksum is computed after both sizes are written. With the old one left in place, a
    // decoder that verifies it could refuse the file as corrupt and the size limit would go
    // untested.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

// The same for a JPEG: its frame header holds the height, then the width.
std::vector<std::uint8_t> jpeg_claiming(std::uint16_t width, std::uint16_t height) {
    auto jpeg = encode_test_image("jpeg", 8, 8, Alpha::dropped);
    // Starts after the two-byte start marker and stops while i + 8 is still inside the data,
    // because the width's low byte is written there.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        // 0xC0 marks a baseline frame and 0xC2 a progressive one. Two marker bytes, two of length
        // and one of precision come before the height, hence i + 5. No checksum covers these
        // fields, so nothing needs recomputing.
        if (jpeg[i] != 0xFF || (jpeg[i + 1] != 0xC0 && jpeg[i + 1] != 0xC2)) continue;
        jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
        jpeg[i + 6] = static_cast<std::uint8_t>(height);
        jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
        jpeg[i + 8] = static_cast<std::uint8_t>(width);
        return jpeg;
    }
    // Returning the file unpatched would hand the test an ordinary 8x8 image; throwing shows that
    // the fixture is at fault and not the decoder.
    throw std::runtime_error("no frame header in the test JPEG");
}

TEST(ImageDecoder, RefusesImagesOverTheLimitsByTheirHeader) {
    // This image really has 16385 columns of pixels; the ones below only claim their size.
    EXPECT_EQ(error_of(decode_image(encode_test_image("png", 16385, 1, Alpha::dropped))),
              "image size 16385x1 is too large: each side may be at most 16384 pixels");
    EXPECT_EQ(error_of(decode_image(png_claiming(1000000, 1000000))),
              "image size 1000000x1000000 is too large: each side may be at most 16384 pixels");
    // Each side is within 16384, but 16000 x 16000 x 4 is 1024000000 bytes, so only the total can
    // refuse it.
    EXPECT_EQ(error_of(decode_image(png_claiming(16000, 16000))),
              "image size 16000x16000 is too large: at most 256 MiB of RGBA pixels");
    // Unequal sides also show the order in which they are read: swapped, the message would say
    // 20x60000.
    EXPECT_EQ(error_of(decode_image(jpeg_claiming(60000, 20))),
              "image size 60000x20 is too large: each side may be at most 16384 pixels");
    EXPECT_EQ(error_of(decode_image(jpeg_claiming(16000, 16000))),
              "image size 16000x16000 is too large: at most 256 MiB of RGBA pixels");
}

// GoogleTest makes a new fixture object for each test, so each has its own dir_. The file method
// only joins a path and creates nothing, which the missing file case relies on.
class ImageFile : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return dir_.path() + "/" + name; }
    testing::TempDir dir_;
};

TEST_F(ImageFile, ReadsPngAndJpegFiles) {
    for (const char* type : {"png", "jpeg"}) {
        auto bytes = encode_test_image(type, 3, 3, Alpha::dropped);
        write_file(file(type), bytes);
        auto read = read_image_file(file(type));
        ASSERT_TRUE(read) << read.error().message;
        // The reader hands back the file's bytes as they are, not decoded pixels. The files are
        // named just "png" and "jpeg", without an extension, so the content has to show the
        // format.
        EXPECT_EQ(*read, bytes);
    }
}

TEST_F(ImageFile, RefusesEverythingElseWithoutQuotingIt) {
    const std::string secret = "PRIVATE-KEY-9f3a do not echo this";
    write_file(file("notes.png"), bytes_of(secret));
    write_file(file("empty.png"), {});
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // reader that did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo(file("pipe.png").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string expected;
    };
    // The device /dev/zero has no end, so it must be turned away by its file type and not by
    // reading it. The explicit length 3 keeps the NUL inside the last path; C file functions would
    // see only "a".
    const Case cases[] = {
        {file("notes.png"), "image file `" + file("notes.png") + "`: unsupported image format: expected PNG or JPEG"},
        {file("empty.png"), "image file `" + file("empty.png") + "`: unsupported image format: expected PNG or JPEG"},
        {dir_.path(), "image path `" + dir_.path() + "` is not a regular file"},
        {file("pipe.png"), "image path `" + file("pipe.png") + "` is not a regular file"},
        {"/dev/zero", "image path `/dev/zero` is not a regular file"},
        {file("missing.png"), "cannot open image file `" + file("missing.png") + "`: No such file or directory"},
        {"", "the image path is empty"},
        {std::string("a\0b", 3), "the image path contains a NUL character"},
    };
    for (const auto& c : cases) {
        std::string error = error_of(read_image_file(c.path));
        EXPECT_EQ(error, c.expected);
        // Holds the privacy rule apart from the exact text, so it still fails if an expected
        // message is later changed to include file content.
        EXPECT_EQ(error.find("PRIVATE-KEY"), std::string::npos);
    }
}

TEST_F(ImageFile, RefusesFilesOverTheSizeLimit) {
    // A sparse file: a PNG signature, then a hole up to one byte past the limit.
    auto png = encode_test_image("png", 2, 2);
    // The file begins as a complete, valid PNG, which leaves its length as the only reason to
    // refuse it.
    write_file(file("huge.png"), png);
    ASSERT_EQ(::truncate(file("huge.png").c_str(), static_cast<off_t>(kMaxImageFileBytes + 1)), 0);
    EXPECT_EQ(error_of(read_image_file(file("huge.png"))),
              "image file `" + file("huge.png") + "` is too large: at most 64 MiB");
}

}  // namespace
}  // namespace zarn::image
