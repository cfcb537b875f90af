/*
 * Checks how a signature picture or photo is prepared: clearing the paper, finding and framing the
 * ink, turning the photo with its frame, and refusing unusable files. Photos here hold three bytes
 * per pixel and the finished pictures four, which is why the offsets step by 3 or by 4. Most
 * inputs are built in memory, so the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "signature_image/codec.hpp"
#include "engine/camera/photo.hpp"
#include "ui/fill_sign/signature_import.hpp"

namespace folionix::ui::fill_sign {
namespace {

TEST(SignatureImport, PaperFadesToTransparentAndInkKeepsItsOpacity) {
    signature_image::Rgba image;
    image.width = 4;
    image.height = 1;
    image.pixels = {255, 255, 255, 255,   // paper
                    200, 255, 255, 255,   // a channel well below the ramp: ink
                    228, 240, 250, 200,   // darkest 228: about half of its opacity
                    245, 246, 247, 255};  // exactly at the white level
    // The darkest channel decides the opacity, on a ramp of 35 levels ending at 245. The second
    // pixel's 200 lies below the ramp and keeps its alpha; the third's 228 is 17 levels under 245
    // and keeps 17/35 of it; the last one's 245 leaves nothing.
    clear_paper_background(image);
    EXPECT_EQ(image.pixels[3], 0);
    EXPECT_EQ(image.pixels[7], 255);
    EXPECT_EQ(image.pixels[11], 97);  // 200 * 17 / 35, rounded
    EXPECT_EQ(image.pixels[15], 0);
}

// A photo of plain light grey paper with no ink. Widening to 64 bits before multiplying keeps the
// byte count from wrapping in 32 bits.
canvas::ScanPhoto blank_photo(std::uint32_t w, std::uint32_t h) {
    return {std::vector<std::uint8_t>(std::uint64_t{w} * h * 3, 250), w, h};
}

TEST(SignatureImport, FallbackFrameCoversTheMiddleBand) {
    // The values fit a centred band of five sevenths of the width and three tenths of the height,
    // rounded down: 640 gives 457 with (640 - 457) / 2 = 91 to its left, and 480 gives 144 with
    // 168 above. A side never falls below one pixel, even for an empty photo.
    const struct {
        std::uint32_t w, h;
        canvas::ScanFrame expected;
    } cases[] = {
        {640, 480, {91, 168, 457, 144}},
        {1, 1, {0, 0, 1, 1}},
        {7, 10, {1, 3, 5, 3}},
        {0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fallback_photo_frame(c.w, c.h), c.expected) << c.w << "x" << c.h;
    }
    const PhotoFraming framed = frame_signature_photo(
        std::make_shared<const canvas::ScanPhoto>(blank_photo(640, 480)), std::nullopt);
    EXPECT_EQ(framed.frame, (canvas::ScanFrame{91, 168, 457, 144}));
}

// Ink of any shape is framed where it is found; the photo is not turned for it.
TEST(SignatureImport, InkIsFramedWhereItIsFound) {
    // The two regions are exactly twice as tall as wide and one pixel taller, so a turn decided at
    // that ratio would show up in one of them.
    for (const InkRegion ink : {InkRegion{10, 20, 100, 200}, InkRegion{10, 20, 100, 201}}) {
        const PhotoFraming framed = frame_signature_photo(
            std::make_shared<const canvas::ScanPhoto>(blank_photo(300, 400)), ink);
        ASSERT_TRUE(framed.photo);
        EXPECT_EQ(framed.photo->width, 300u);
        EXPECT_EQ(framed.photo->height, 400u);
        EXPECT_EQ(framed.frame, (canvas::ScanFrame{ink.x, ink.y, ink.width, ink.height}));
    }
}

TEST(SignatureImport, QuarterTurnsCarryTheFrame) {
    using engine::camera::rotate_image;
    canvas::ScanPhoto start{std::vector<std::uint8_t>(400 * 300 * 3, 255), 400, 300};
    start.pixels[0] = 7;  // the top-left pixel
    const auto original = std::make_shared<const canvas::ScanPhoto>(start);
    std::shared_ptr<const canvas::ScanPhoto> photo = original;
    // With `false` the photo turns clockwise: the new x is the old height less the frame's bottom
    // edge, 300 - 50 = 250, the new y is the old x, and width and height swap. The call points
    // `photo` at a new image and leaves the one behind `original` as it was.
    EXPECT_EQ(rotate_image(photo, false, {0, 0, 100, 50}), (canvas::ScanFrame{250, 0, 50, 100}));
    EXPECT_EQ(photo->width, 300u);
    EXPECT_EQ(photo->height, 400u);
    EXPECT_EQ(photo->pixels[(299) * 3], 7);  // now top right
    EXPECT_EQ(original->width, 400u) << "the old photo's holders keep it";
    // Turning back gives the photo and frame it started with.
    EXPECT_EQ(rotate_image(photo, true, {250, 0, 50, 100}), (canvas::ScanFrame{0, 0, 100, 50}));
    EXPECT_EQ(photo->pixels, original->pixels);
    std::shared_ptr<const canvas::ScanPhoto> again = original;
    // The other way round, y comes from the old width less the frame's right edge: 400 - 100 =
    // 300.
    EXPECT_EQ(rotate_image(again, true, {0, 0, 100, 50}), (canvas::ScanFrame{0, 300, 50, 100}));
}

TEST(SignatureImport, InkIsFoundOnlyWhereItStandsOut) {
    canvas::ScanPhoto photo = blank_photo(64, 48);
    EXPECT_EQ(find_ink_region(photo), std::nullopt);
    // Paints a bar of 30 by 3 pixels at (10, 20). Three percent of 30 is less than one pixel, so
    // the minimum of 2 applies on each side and gives x 8, y 18, width 34 and height 7.
    for (std::uint32_t x = 10; x < 40; ++x) {
        for (std::uint32_t y = 20; y < 23; ++y) {
            std::uint8_t* px = &photo.pixels[(std::uint64_t{y} * 64 + x) * 3];
            px[0] = px[1] = px[2] = 30;
        }
    }
    // The ink with the frame's margin (3 % of the longer side, at least 2 pixels).
    EXPECT_EQ(find_ink_region(photo), (InkRegion{8, 18, 34, 7}));
    const auto picture = engine::signature_scan::scan_signature(photo, {5, 15, 40, 12}, 50, 900);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 40u);
    EXPECT_EQ((*picture->rgba)[3], 0) << "paper is transparent";
    // The scanned frame starts at (5, 15), so the ink's first pixel, (10, 20) in the photo, is at
    // (5, 5) in the picture, whose rows are 40 pixels long.
    EXPECT_EQ((*picture->rgba)[((5 * 40) + 5) * 4 + 3], 255) << "ink stays";
    const auto blank = engine::signature_scan::scan_signature(blank_photo(64, 48), {0, 0, 64, 48}, 50, 900);
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().kind, engine::camera::PhotoError::Kind::NoSignature);
}

TEST(SignatureImport, PictureFilesAreRefusedWithTheirReasons) {
    const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    const auto refused = signature_picture_from_file(gif);
    ASSERT_FALSE(refused);
    EXPECT_EQ(image_import_failed(refused.error().to_string()),
              "Couldn't import the signature image: Choose a PNG or JPEG image.");
    EXPECT_EQ(engine::camera::load_signature_image(gif).error().to_string(), "Choose a PNG or JPEG photo.");

    signature_image::Rgba wide;
    // Only 36,000 bytes of pixels, so it is the length of the side that is refused and not the
    // amount of data. Encoding still succeeds; the limit applies on import.
    wide.width = 9000;
    wide.height = 1;
    wide.pixels.assign(9000 * 4, 255);
    const auto png = signature_image::encode_png(wide);
    ASSERT_TRUE(png);
    const auto too_large = signature_picture_from_file(*png);
    ASSERT_FALSE(too_large);
    EXPECT_EQ(too_large.error().kind(), signature_image::Error::Kind::TooLarge);

    signature_image::Rgba ink;
    ink.width = 2;
    ink.height = 1;
    ink.pixels = {255, 255, 255, 255, 10, 10, 10, 255};
    const auto loaded = signature_picture_from_file(*signature_image::encode_png(ink));
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded->rgba)[3], 0);
    EXPECT_EQ((*loaded->rgba)[7], 255);
}

}  // namespace
}  // namespace folionix::ui::fill_sign
