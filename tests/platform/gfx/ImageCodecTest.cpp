/*
 * Sends small generated pictures through the PNG and JPEG encoders and back, in memory and through
 * files, and checks how failures are reported. PNG has to return identical bytes, while JPEG is
 * only held to a mean error. The last test edits the size stored in valid headers, so that the
 * size limits can be tried without ever building a large picture.
 */
#include "platform/gfx/ImageCodec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace Platform {
namespace {

// Gives the pixels varied colour and alpha, so swapped channels or axes show up in a comparison.
// Both sides must be at least 2, since the code divides by w - 1 and h - 1.
Bitmap Gradient(int w, int h) {
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.Row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
            p[3] = static_cast<uint8_t>((x + y) % 256);
        }
    return img;
}

TEST(ImageCodec, PngRoundTripIsExactIncludingAlpha) {
    Bitmap src = Gradient(37, 21);
    std::string err;
    auto bytes = ImageCodec::EncodePng(src, &err);
    ASSERT_TRUE(bytes) << err;
    ASSERT_GT(bytes->size(), 8u);
    // A PNG signature has the letters PNG in its second to fourth bytes.
    EXPECT_EQ((*bytes)[1], 'P');
    auto back = ImageCodec::Decode(*bytes, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 21);
    EXPECT_EQ(back->rgba, src.rgba);
}

TEST(ImageCodec, JpegRoundTripIsCloseAndQualityChangesSize) {
    Bitmap src = Gradient(64, 48);
    for (size_t i = 3; i < src.rgba.size(); i += 4) src.rgba[i] = 255;  // JPEG has no alpha
    auto hi = ImageCodec::EncodeJpeg(src, 95);
    auto lo = ImageCodec::EncodeJpeg(src, 10);
    ASSERT_TRUE(hi && lo);
    // FF D8 is the marker that starts a JPEG stream.
    EXPECT_EQ((*hi)[0], 0xFF);
    EXPECT_EQ((*hi)[1], 0xD8);
    EXPECT_LT(lo->size(), hi->size());
    auto back = ImageCodec::Decode(*hi);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 64);
    ASSERT_EQ(back->height, 48);
    double err = 0;
    // The mean runs over all four channels. Alpha is 255 on both sides and adds nothing, so a
    // limit of 3 allows an average of 4 per colour channel.
    for (size_t i = 0; i < src.rgba.size(); ++i) err += std::abs(int(src.rgba[i]) - int(back->rgba[i]));
    EXPECT_LT(err / src.rgba.size(), 3.0);
    for (size_t i = 3; i < back->rgba.size(); i += 4) ASSERT_EQ(back->rgba[i], 255);
}

TEST(ImageCodec, FilesRoundTripAndFailuresAreReported) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("quillora_codec_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Bitmap src = Gradient(16, 16);
    std::string err;
    ASSERT_TRUE(ImageCodec::SavePng(src, (dir / "a.png").string(), &err)) << err;
    ASSERT_TRUE(ImageCodec::SaveJpeg(src, (dir / "a.jpg").string(), 80, &err)) << err;
    auto png = ImageCodec::DecodeFile((dir / "a.png").string(), &err);
    ASSERT_TRUE(png) << err;
    EXPECT_EQ(png->rgba, src.rgba);
    EXPECT_TRUE(ImageCodec::DecodeFile((dir / "a.jpg").string()));

    EXPECT_FALSE(ImageCodec::DecodeFile((dir / "missing.png").string(), &err));
    // The message has to name the file that could not be read.
    EXPECT_NE(err.find("missing.png"), std::string::npos);
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    err.clear();
    EXPECT_FALSE(ImageCodec::Decode(junk, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(ImageCodec::EncodePng(Bitmap(), &err));
    // Saving does not create missing folders; it fails instead.
    EXPECT_FALSE(ImageCodec::SavePng(src, (dir / "no/such/dir/x.png").string(), &err));
    std::filesystem::remove_all(dir);
}

// A picture's declared size is read from its header; a huge one is refused before any
// pixel memory is taken (a 937 KB PNG can declare 30000×30000).
TEST(ImageCodec, HeadersAreReadAndHugePicturesRefusedBeforeDecoding) {
    auto png = *ImageCodec::EncodePng(Gradient(4, 3));
    auto jpeg = *ImageCodec::EncodeJpeg(Gradient(5, 6));
    // Returns a copy whose header declares another size, leaving the pixel data as it was. Such a
    // picture is only good for checks that stop at the header.
    auto sized = [](std::vector<uint8_t> bytes, int w, int h) {
        if (bytes[1] == 'P') {
            for (int i = 0; i < 4; ++i) {
                // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte
                // chunk name, hence offset 16, with the height at 20. Both are big-endian: 30000
                // is written as 00 00 75 30.
                bytes[16 + i] = static_cast<uint8_t>(uint32_t(w) >> (24 - 8 * i));
                bytes[20 + i] = static_cast<uint8_t>(uint32_t(h) >> (24 - 8 * i));
            }
            return bytes;
        }
        // Walks the JPEG segments, starting behind the two-byte start marker. A segment's length
        // field counts itself but not the two marker bytes, so the step is 2 plus that length.
        for (size_t i = 2; i + 9 < bytes.size(); i += 2 + (bytes[i + 2] << 8 | bytes[i + 3]))
            if (bytes[i + 1] >= 0xC0 && bytes[i + 1] <= 0xC2) {
                // A frame header holds marker, length and one precision byte before the size, and
                // the height comes before the width.
                bytes[i + 5] = uint8_t(h >> 8), bytes[i + 6] = uint8_t(h);
                bytes[i + 7] = uint8_t(w >> 8), bytes[i + 8] = uint8_t(w);
                break;
            }
        return bytes;
    };
    EXPECT_EQ(ImageCodec::ReadSize(png)->width, 4);
    EXPECT_EQ(ImageCodec::ReadSize(png)->height, 3);
    EXPECT_EQ(ImageCodec::ReadSize(jpeg)->width, 5);
    EXPECT_EQ(ImageCodec::ReadSize(jpeg)->height, 6);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    // 9000x10 is refused although it has only 90000 pixels, so a long side is enough for refusal.
    // The cut PNG ends after 20 bytes, just before its height field.
    const std::vector<Case> cases{
        {"png 30000x30000", sized(png, 30000, 30000), false},
        {"jpeg 30000x30000", sized(jpeg, 30000, 30000), false},
        {"png 9000x10", sized(png, 9000, 10), false},
        {"png 4097x4096", sized(png, 4097, 4096), false},
        {"png 4096x4096", sized(png, 4096, 4096), true},
        {"png 0x0", sized(png, 0, 0), false},
        {"png cut in its header", std::vector<uint8_t>(png.begin(), png.begin() + 20), false},
        {"not a picture", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckSize returns a value when it refuses and nothing when the size is acceptable.
        EXPECT_EQ(!ImageCodec::CheckSize(c.bytes).has_value(), c.accepted);
        // The accepted picture still carries the data of 4 by 3 pixels, so decoding it would not
        // test the limit.
        if (c.accepted) continue;
        std::string err;
        EXPECT_FALSE(ImageCodec::Decode(c.bytes, &err));
        EXPECT_NE(err.find("refused"), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace Platform
