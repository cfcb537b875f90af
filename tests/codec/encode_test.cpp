#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "codec/encode.hpp"
#include "codec/pixels.hpp"
#include "support/picture_files.hpp"

namespace folionix::codec {
namespace {

using Pixels = std::vector<std::uint8_t>;
using testing::Decoded;
using testing::decode_jpeg;
using testing::decode_png;
using testing::decode_tiff;

// Premultiplied input: half-transparent red, fully transparent, opaque blue, opaque grey.
const Pixels kPremultiplied = {128, 0, 0, 128, 0, 0, 0, 0, 0, 0, 255, 255, 90, 90, 90, 255};

TEST(PictureEncoders, PremultipliedPixelsAsEachFormatStoresThem) {
    const Decoded png = decode_png(encode_png(2, 2, kPremultiplied, 0).value());
    EXPECT_EQ(png.samples, (Pixels{255, 0, 0, 128, 0, 0, 0, 0, 0, 0, 255, 255, 90, 90, 90, 255}));

    // Composited on white: (128, 0, 0) over a gap of 127 gives (255, 127, 127).
    const Pixels on_white = {255, 127, 127, 255, 255, 255, 0, 0, 255, 90, 90, 90};
    EXPECT_EQ(rgb_on_white(kPremultiplied), on_white);
    const Pixels tiff_file = encode_tiff(2, 2, kPremultiplied, 299.997).value();
    EXPECT_EQ(Pixels(tiff_file.begin(), tiff_file.begin() + 4), (Pixels{'I', 'I', 42, 0}));
    const Decoded tiff = decode_tiff(tiff_file);
    EXPECT_EQ(tiff.samples, on_white);
    EXPECT_FLOAT_EQ(tiff.dpi, 300.0f) << "two decimals";

    // JPEG blurs colour across blocks, so each pixel is checked as a plain 16 × 16 picture.
    for (std::size_t p = 0; p < 4; ++p) {
        Pixels plain;
        for (int i = 0; i < 256; ++i) {
            plain.insert(plain.end(), kPremultiplied.begin() + 4 * p,
                         kPremultiplied.begin() + 4 * p + 4);
        }
        const Decoded jpeg = decode_jpeg(encode_jpeg(16, 16, plain, 100, 299.997).value());
        EXPECT_EQ(jpeg.dpi, 300);
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(jpeg.samples[c], on_white[3 * p + c], 3) << "pixel " << p;
        }
    }
}

TEST(PictureEncoders, QualityAndResolutionAreHeldToTheirRanges) {
    EXPECT_EQ(encode_jpeg(2, 2, kPremultiplied, 0, 72).value(),
              encode_jpeg(2, 2, kPremultiplied, 1, 72).value());
    EXPECT_EQ(encode_jpeg(2, 2, kPremultiplied, 250, 72).value(),
              encode_jpeg(2, 2, kPremultiplied, 100, 72).value());
    EXPECT_NE(encode_jpeg(2, 2, kPremultiplied, 1, 72).value(),
              encode_jpeg(2, 2, kPremultiplied, 100, 72).value());
    EXPECT_EQ(decode_jpeg(encode_jpeg(2, 2, kPremultiplied, 90, 1e9).value()).dpi, 65535);
    EXPECT_EQ(decode_jpeg(encode_jpeg(2, 2, kPremultiplied, 90, -3).value()).dpi, 0);
}

TEST(PictureEncoders, BuffersThatDoNotMatchTheirSizeAreRefused) {
    const Pixels three(12, 255);
    for (const auto& encode :
         {+[](std::uint32_t w, std::uint32_t h, const Pixels&p) { return encode_png(w, h, p, 0); },
          +[](std::uint32_t w, std::uint32_t h, const Pixels&p) {
              return encode_jpeg(w, h, p, 80, 72);
          },
          +[](std::uint32_t w, std::uint32_t h, const Pixels&p) {
              return encode_tiff(w, h, p, 72);
          }}) {
        EXPECT_FALSE(encode(2, 2, three)) << "too few bytes";
        EXPECT_FALSE(encode(0, 3, three)) << "empty";
        // width × height × 4 wraps to 12 in 64 bits only if the check multiplies first.
        EXPECT_FALSE(encode(0x80000000u, 0x80000000u, three)) << "overflowing size";
        EXPECT_TRUE(encode(3, 1, three));
    }
}

// The PNG writer reads exactly width * height pixels, so a picture whose pixels are short (or
// long, or not whole pixels) is refused instead of being read past its end.
TEST(PictureEncoders, StraightAlphaPngTakesExactlyItsPixels) {
    const Pixels sixteen_pixels(64, 255);
    struct Case {
        std::uint32_t width, height;
        std::size_t bytes;
    };
    for (const Case c : {Case{5, 4, 64}, Case{4, 4, 60}, Case{4, 4, 63}, Case{3, 5, 64}}) {
        const std::span<const std::uint8_t> pixels(sixteen_pixels.data(), c.bytes);
        EXPECT_FALSE(write_png(c.width, c.height, pixels))
            << c.width << "x" << c.height << " from " << c.bytes;
    }
    const Decoded back = decode_png(write_png(4, 4, sixteen_pixels).value());
    EXPECT_EQ(back.samples, sixteen_pixels);
}

}  // namespace
}  // namespace folionix::codec
