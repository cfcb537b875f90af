// Pictures of XFA forms: JPEG headers, PNG and GIF samples with their alpha, and the notes for
// pictures left out.
#include "xfa/picture_decode.hpp"

#include <gtest/gtest.h>

#include <array>

#include "codec/encode.hpp"
#include "picture_fixtures.hpp"

namespace folionix::xfa {
namespace {

using testing::Bytes;
using testing::make_gif;

// Builds the first 33 bytes of a PNG: the signature, an IHDR of length 13 with big-endian sizes,
// depth 8, colour type 6 and a zeroed checksum. No image data follows, so a decode that gets past
// the header still fails.
Bytes png_header(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The most significant byte goes first: 70,000 is 0x00011170 and is written as 0, 1, 0x11,
    // 0x70.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back((v >> shift) & 0xFF);
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return out;
}

TEST(XfaPictures, GifSamplesAndTransparency) {
    const std::array<std::uint8_t, 12> colours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // Index 3 is the transparent one. Its pixel comes out as 0, 0, 0 with alpha 0, not as the
    // white the palette holds for it; the other pixels get alpha 255.
    const auto picture = decode_picture(make_gif(3, 2, colours, {0, 1, 2, 3, 0, 1}, 3));
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->color_space, "DeviceRGB");
    EXPECT_EQ(picture->width, 3u);
    EXPECT_EQ(picture->height, 2u);
    EXPECT_EQ(picture->samples,
              (Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0}));
    EXPECT_EQ(picture->alpha, (Bytes{255, 255, 255, 0, 255, 255}));

    // Every palette entry has three equal bytes, the unused entries 2 and 3 included, so the
    // picture is DeviceGray with one byte per pixel. Indexes 1 and 0 give 200 and 10.
    const std::array<std::uint8_t, 12> grays = {10, 10, 10, 200, 200, 200, 0, 0, 0, 9, 9, 9};
    const auto gray = decode_picture(make_gif(2, 1, grays, {1, 0}, std::nullopt));
    ASSERT_TRUE(gray) << gray.error();
    EXPECT_EQ(gray->color_space, "DeviceGray");
    EXPECT_EQ(gray->samples, (Bytes{200, 10}));
    EXPECT_FALSE(gray->alpha);
}

TEST(XfaPictures, PngSamplesAndRefusals) {
    // Opaque RGBA pixels come out as RGB without alpha; one see-through pixel keeps alpha.
    Bytes pixels = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    const auto opaque = decode_picture(*codec::write_png(2, 2, pixels));
    ASSERT_TRUE(opaque) << opaque.error();
    EXPECT_EQ(opaque->samples.size(), 12u);
    EXPECT_FALSE(opaque->alpha);
    // Byte 7 is the alpha of the second pixel, which spans bytes 4 to 7.
    pixels[7] = 0;
    EXPECT_EQ(decode_picture(*codec::write_png(2, 2, pixels))->alpha, (Bytes{255, 0, 255, 255}));
    // The PNG's colour type decides the colour space, not the colours its pixels happen to have.
    const auto gray_rgb = decode_picture(*codec::write_rgb_png(2, 1, Bytes{9, 9, 9, 80, 80, 80}));
    ASSERT_TRUE(gray_rgb) << gray_rgb.error();
    EXPECT_EQ(gray_rgb->color_space, "DeviceRGB");
    EXPECT_EQ(gray_rgb->samples, (Bytes{9, 9, 9, 80, 80, 80}));
    // Unlike the GIF case, a see-through PNG pixel keeps its colour: 5, 5, 5 stays in the samples
    // beside alpha 0.
    const auto gray_alpha = decode_picture(*codec::write_png(2, 1, Bytes{5, 5, 5, 0, 7, 7, 7, 255}));
    ASSERT_TRUE(gray_alpha) << gray_alpha.error();
    EXPECT_EQ(gray_alpha->color_space, "DeviceRGB");
    EXPECT_EQ(gray_alpha->samples, (Bytes{5, 5, 5, 7, 7, 7}));
    EXPECT_EQ(gray_alpha->alpha, (Bytes{0, 255}));

    const std::string size = "an image has more than 20 million pixels and is left out";
    // The frame header gives height 2, width 3 and 3 components, so the size is readable and the
    // refusal is about the format, not the header.
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 2, 0, 3, 3, 0, 0, 0, 0};
    // 70,000 by 1 is far below 20 million pixels yet gets the same note, so one very long side is
    // enough to refuse. 5,000 by 4,001 is 20,005,000 pixels, just past the limit.
    const std::vector<std::pair<Bytes, std::string>> refusals = {
        {png_header(70'000, 1), size},
        {png_header(5'000, 4'001), size},
        {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "an image could not be decoded and is left out: unreadable header"},
        {jpeg, "an image could not be decoded and is left out: not a PNG or GIF"},
    };
    for (const auto& [bytes, note] : refusals) {
        const auto refused = decode_picture(bytes);
        ASSERT_FALSE(refused) << note;
        EXPECT_EQ(refused.error(), note);
    }
    // 5,000 by 4,000 passes the size check and fails only on the missing image data.
    EXPECT_NE(decode_picture(png_header(5'000, 4'000)).error(), size);
}

TEST(XfaPictures, JpegHeaders) {
    const Bytes adobe = {0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 2};
    // In a frame the height (20) comes before the width (30). The two differ so that a swap would
    // show.
    const Bytes frame = {0xFF, 0xC2, 0, 17, 8, 0, 20, 0, 30, 4};
    const Bytes tables = {0xFF, 0xC4, 0, 4, 0, 0};
    const Bytes zero_width = {0xFF, 0xC0, 0, 17, 8, 0, 20, 0, 0, 3};
    auto jpeg = [](std::initializer_list<Bytes> parts) {
        Bytes out = {0xFF, 0xD8};
        for (const Bytes& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 0});
        return out;
    };
    // The frame comes third, so the segments before it must be stepped over by their lengths, and
    // the Adobe marker must be remembered until the frame is reached.
    const auto progressive = jpeg_header(jpeg({tables, adobe, frame}));
    ASSERT_TRUE(progressive);
    EXPECT_EQ(progressive->width, 30u);
    EXPECT_EQ(progressive->height, 20u);
    EXPECT_EQ(progressive->components, 4);
    EXPECT_TRUE(progressive->adobe);
    EXPECT_FALSE(jpeg_header(jpeg({frame, adobe}))->adobe);  // Adobe after the frame
    EXPECT_FALSE(jpeg_header(jpeg({zero_width})));
    EXPECT_FALSE(jpeg_header(jpeg({tables})));
}

TEST(XfaPictures, HeaderSizes) {
    Bytes not_ihdr = png_header(3, 2);
    not_ihdr[12] = 'X';
    // A GIF gives its size in bytes 6 to 9, little-endian, so 10 bytes are the least that work and
    // 9 give nothing. A zero height, or a first PNG chunk not named IHDR, gives no size either.
    const std::vector<std::pair<Bytes, std::optional<std::pair<int, int>>>> cases = {
        {{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2}, std::nullopt},
        {{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0}, std::pair{3, 2}},
        {{'G', 'I', 'F', '8', '9', 'a'}, std::nullopt},
        {png_header(3, 2), std::pair{3, 2}},
        {png_header(3, 0), std::nullopt},
        {not_ihdr, std::nullopt},
        {{0xFF, 0xD8, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto size = image_size(cases[i].first);
        // This must stop the test on a mismatch, since the comparison below dereferences the
        // expected pair whenever a size was read.
        ASSERT_EQ(size.has_value(), cases[i].second.has_value()) << i;
        if (size) {
            EXPECT_EQ((std::pair<int, int>(size->width, size->height)), *cases[i].second);
        }
    }
}

}  // namespace
}  // namespace folionix::xfa
