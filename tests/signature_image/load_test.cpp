/*
 * Builds small PNG and JPEG files in memory and feeds them to the loader, so no fixture files are
 * needed. A loaded picture is expected to carry its size, its RGBA pixels and a PNG encoding that
 * agree with one another. The other cases pin down which error each unusable input gives and the
 * exact size a large picture is reduced to.
 */
#include "signature_image/codec.hpp"
#include "signature_image/load.hpp"

#include <gtest/gtest.h>

#include <jpeglib.h>

namespace si = folionix::signature_image;

namespace {

std::vector<std::uint8_t> png_of(std::uint32_t w, std::uint32_t h) {
    si::Rgba img;
    img.width = w;
    img.height = h;
    // Widening w first makes the whole product size_t, so it can't wrap at 32 bits.
    img.pixels.assign(std::size_t{w} * h * 4, 0);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = 200;
        img.pixels[i + 3] = 255;
    }
    return *si::encode_png(img);
}

std::vector<std::uint8_t> jpeg_of(int w, int h) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // With a null buffer, libjpeg allocates the output itself and the caller must free it. buf and
    // size are final only after jpeg_finish_compress, so the copy is made after that call.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which therefore has to be set first.
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3, 90);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<std::uint8_t> out(buf, buf + size);
    jpeg_destroy_compress(&c);
    free(buf);
    return out;
}

}  // namespace

TEST(SignatureImage, AcceptsPngAndJpegAndReencodesAsPng) {
    for (const auto& bytes : {png_of(30, 20), jpeg_of(30, 20)}) {
        auto pic = si::load(bytes);
        ASSERT_TRUE(pic) << pic.error().to_string();
        EXPECT_EQ(pic->width, 30u);
        EXPECT_EQ(pic->height, 20u);
        EXPECT_EQ(pic->rgba->size(), 30u * 20 * 4);
        EXPECT_EQ((*pic->png)[1], 'P');
        // PNG is lossless, so even the picture that came from a JPEG must keep its exact pixels on
        // a second load.
        auto again = si::load(*pic->png);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again->rgba, *pic->rgba);
    }
}

TEST(SignatureImage, RefusesWhatItMustNot) {
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(si::load(gif).error().to_string(), "Choose a PNG or JPEG image.");
    // The side alone is too long here: 8193 x 10 has far fewer pixels than the 5000 x 5000 picture
    // that loads below.
    EXPECT_EQ(si::load(png_of(8193, 10)).error().kind(), si::Error::Kind::TooLarge);
    // One byte over 4 MiB. The zeros are no image format either, so TooLarge shows that the length
    // is judged first.
    std::vector<std::uint8_t> huge(4 * 1024 * 1024 + 1, 0);
    EXPECT_EQ(si::load(huge).error().kind(), si::Error::Kind::TooLarge);
    auto truncated = png_of(40, 40);
    // The half that remains still starts with the PNG signature, so the failure comes from
    // decoding and not from an unknown format.
    truncated.resize(truncated.size() / 2);
    auto r = si::load(truncated);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), si::Error::Kind::Decode);
    EXPECT_TRUE(r.error().to_string().starts_with("Couldn't decode the signature image: "));
    auto bad_jpeg = jpeg_of(16, 16);
    bad_jpeg.resize(40);
    EXPECT_FALSE(si::load(bad_jpeg));
}

TEST(SignatureImage, ScalesLargePicturesDown) {
    auto pic = si::load(png_of(5000, 5000));
    ASSERT_TRUE(pic) << pic.error().to_string();
    // 2048 x 2048 is 4,194,304 pixels, the same area as 4096 x 1024 below.
    EXPECT_EQ(pic->width, 2048u);
    EXPECT_EQ(pic->height, 2048u);
    // The longer side is capped on its own: 8000 x 100 has few pixels but is too wide; the
    // box is 4096 x 51, and 51 / 100 is the smaller ratio.
    auto wide = si::load(png_of(8000, 100));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 4080u);
    EXPECT_EQ(wide->height, 51u);
    // Each side is the picture's side times one scale, the smaller of box side / picture side.
    struct Case {
        std::uint32_t w, h, kept_w, kept_h;
    };
    // For 4100 x 5 the box is 4096 x 4, and the smaller ratio 4 / 5 gives 3280 x 4. For 5000 x
    // 6000 the scale is 1869 / 5000, and 6000 times it is 2242.8, rounded to 2243. 4096 x 1024
    // meets both limits exactly and stays as it is.
    for (const Case c : {Case{4100, 5, 3280, 4}, Case{5000, 6000, 1869, 2243},
                         Case{4096, 1024, 4096, 1024}}) {
        auto scaled = si::load(png_of(c.w, c.h));
        ASSERT_TRUE(scaled) << c.w << "x" << c.h;
        EXPECT_EQ(scaled->width, c.kept_w) << c.w << "x" << c.h;
        EXPECT_EQ(scaled->height, c.kept_h) << c.w << "x" << c.h;
    }
}

// A picture the PNG writer refuses is reported as a decoding failure, never as a picture.
TEST(SignatureImage, PixelsThatDoNotFitTheSizeAreNotEncoded) {
    // A 4 x 4 picture needs 64 bytes of RGBA; this one has 60, one pixel short.
    si::Rgba short_rows{std::vector<std::uint8_t>(60, 255), 4, 4};
    EXPECT_EQ(si::encode_png(short_rows).error().kind(), si::Error::Kind::Decode);
}
