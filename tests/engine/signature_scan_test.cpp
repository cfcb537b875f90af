// Lifting a signature out of a photo: the ink found on shaded paper, what is left out, and
// the photo read upright within its limits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "codec/encode.hpp"
#include "engine/camera/photo.hpp"
#include "codec/decode.hpp"
#include "engine/camera/signature_cut.hpp"
#include "engine/camera/signature_scan.hpp"
#include "engine/camera/triangle_resize.hpp"
#include "signature_image/load.hpp"

namespace folionix::engine::signature_scan {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Paper lit from one side, darker towards the right.
Bytes shaded_paper(std::uint32_t w, std::uint32_t h) {
    Bytes grey(std::size_t{w} * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            grey[std::size_t{y} * w + x] = static_cast<std::uint8_t>(230 - 80.0 * x / w - 20.0 * y / h);
    return grey;
}

void dot(Bytes& grey, std::uint32_t w, std::uint32_t x0, std::uint32_t y0, std::uint32_t side, std::uint8_t v) {
    for (std::uint32_t y = y0; y < y0 + side; ++y)
        for (std::uint32_t x = x0; x < x0 + side; ++x) grey[std::size_t{y} * w + x] = v;
}

TEST(SignatureScan, LiftsAStrokeFromShadedPaperWithItsBox) {
    constexpr std::uint32_t w = 400, h = 300;
    Bytes photo = shaded_paper(w, h);
    // A pen stroke three pixels thick from (100, 120) to (300, 180), a little lighter than black.
    for (int t = 0; t <= 400; ++t) {
        const double x = 100 + 200.0 * t / 400, y = 120 + 60.0 * t / 400;
        for (int d = -1; d <= 1; ++d) photo[static_cast<std::size_t>(std::lround(y) + d) * w + std::lround(x)] = 50;
    }
    const InkMask mask = extract_signature(photo, w, h, {});
    ASSERT_TRUE(mask.found);
    EXPECT_NEAR(mask.left, 100, 3);
    EXPECT_NEAR(mask.top, 119, 3);
    EXPECT_NEAR(mask.left + mask.width - 1, 300, 3);
    EXPECT_NEAR(mask.top + mask.height - 1, 181, 3);
    EXPECT_EQ(mask.alpha[150 * w + 200], 255);
    EXPECT_EQ(mask.alpha[40 * w + 40], 0);  // the paper, however shaded
    EXPECT_EQ(mask.alpha[250 * w + 380], 0);
}

// A white sheet of `w` × `h` in RGB with a dark blue bar of ink across its middle.
SignaturePhoto signed_sheet(std::uint32_t w, std::uint32_t h, bool ink) {
    SignaturePhoto photo{Bytes(std::size_t{w} * h * 3, 245), w, h};
    if (!ink) return photo;
    for (std::uint32_t y = h / 2 - 3; y < h / 2 + 3; ++y)
        for (std::uint32_t x = w / 4; x < 3 * w / 4; ++x) {
            std::uint8_t* px = &photo.pixels[(std::size_t{y} * w + x) * 3];
            px[0] = 20, px[1] = 30, px[2] = 120;
        }
    return photo;
}

// The cut-out is a finished signature picture: our 8-bit RGBA PNG, at most 4 MiB, whose pixels
// are the ones handed back; a sheet without ink is refused in the user's words.
TEST(SignatureScan, CutsTheInkOutAsAFinishedPicture) {
    const auto cut = scan_signature(signed_sheet(400, 300, true), {40, 100, 320, 100}, 70, 900);
    ASSERT_TRUE(cut) << cut.error().to_string();
    ASSERT_TRUE(cut->png && cut->rgba);
    const Bytes& png = *cut->png;
    ASSERT_GT(png.size(), 26u);
    EXPECT_LE(png.size(), 4u << 20);
    EXPECT_EQ(png[24], 8) << "8 bits a sample";
    EXPECT_EQ(png[25], 6) << "RGBA";
    const auto read_back = codec::decode_png(png);
    ASSERT_TRUE(read_back);
    EXPECT_EQ(read_back->width, cut->width);
    EXPECT_EQ(read_back->height, cut->height);
    EXPECT_EQ(read_back->pixels, *cut->rgba);
    // The ink box with its margin: the bar is 200 × 6, cut with 8 pixels round it.
    EXPECT_EQ(cut->width, 216u);
    EXPECT_EQ(cut->height, 22u);
    EXPECT_EQ((*cut->rgba)[3], 0) << "the paper is transparent";
    const std::size_t middle = (std::size_t{11} * cut->width + 108) * 4;
    EXPECT_EQ((*cut->rgba)[middle + 3], 255) << "the ink is opaque";
    EXPECT_NEAR((*cut->rgba)[middle + 2], 120, 2) << "in the ink's own colour";

    const struct {
        SignaturePhoto photo;
        PixelRect frame;
    } empty[] = {
        {signed_sheet(400, 300, false), {0, 0, 400, 300}},
        {signed_sheet(400, 300, true), {0, 0, 60, 60}},  // a frame away from the ink
    };
    for (const auto& c : empty) {
        const auto none = scan_signature(c.photo, c.frame, 70, 900);
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error().kind, camera::PhotoError::Kind::NoSignature);
        EXPECT_EQ(none.error().to_string(),
                  "No signature was found in the frame. Move the frame over the signature or "
                  "raise the ink sensitivity.");
    }
}

// The stroke scale is reckoned in 32-bit floats: at an exact half the float sum lands above it.
TEST(SignatureScan, StrokeScaleFollowsThePhoto) {
    const struct {
        std::uint32_t working, frame, side, scale;
    } cases[] = {
        {900, 900, 900, 11},      // 10.8: the frame at full size
        {450, 900, 4000, 24},     // a frame reduced to half
        {900, 1104, 1380, 14},    // 13.5 exactly in decimals; 32-bit floats round it up
        {900, 1188, 3135, 29},    // 28.5 likewise
        {900, 0, 1000, 0},        // no frame, no scale
    };
    for (const auto& c : cases)
        EXPECT_EQ(scan_background_scale(c.working, c.frame, c.side), c.scale)
            << c.working << " / " << c.frame << " of " << c.side;
}

// A cut-out past the picture limits is reduced with a triangle filter: a stroke's edge is
// blended with its neighbours rather than averaged over the pixels it covers.
TEST(SignatureScan, LargeCutOutsShrinkWithATriangleFilter) {
    const auto row = [](std::initializer_list<std::uint8_t> alphas) {
        codec::Rgba image;
        image.width = static_cast<std::uint32_t>(alphas.size());
        image.height = 1;
        for (std::uint8_t a : alphas) image.pixels.insert(image.pixels.end(), {20, 30, 120, a});
        return image;
    };
    const auto alphas = [](const codec::Rgba& image) {
        std::vector<int> out;
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) out.push_back(image.pixels[i]);
        return out;
    };
    const struct {
        codec::Rgba from;
        std::uint32_t width;
        std::vector<int> alpha;
    } cases[] = {
        {row({0, 0, 0, 255, 255, 255}), 2, {32, 223}},   // a box average would give 0 and 255
        {row({0, 255, 0, 255}), 4, {0, 255, 0, 255}},    // the same size: unchanged
        {row({255, 255, 255, 255, 255}), 1, {255}},
    };
    for (const auto& c : cases) {
        const codec::Rgba out = camera::triangle_resize(c.from, c.width, 1);
        ASSERT_EQ(out.width, c.width);
        EXPECT_EQ(alphas(out), c.alpha);
        EXPECT_EQ(out.pixels[0], 20) << "the ink keeps its colour";
        EXPECT_EQ(out.pixels[2], 120);
    }

    // A sheet covered in strokes, scanned at the final size: its cut-out is held to the
    // picture limits.
    constexpr std::uint32_t side = 2400;
    SignaturePhoto sheet{Bytes(std::size_t{side} * side * 3, 245), side, side};
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x)
            if ((x % 60) < 4 || (y % 60) < 4) {
                std::uint8_t* px = &sheet.pixels[(std::size_t{y} * side + x) * 3];
                px[0] = px[1] = px[2] = 30;
            }
    const auto cut = scan_signature(sheet, {0, 0, side, side}, 70, 2400);
    ASSERT_TRUE(cut) << cut.error().to_string();
    EXPECT_LE(std::uint64_t{cut->width} * cut->height, 4'194'304u);
    EXPECT_EQ(cut->width, 2048u) << cut->width << " x " << cut->height;
    EXPECT_EQ(cut->height, 2048u);
}

TEST(SignatureScan, FindsNothingOnBlankPaperAndDropsSpecks) {
    const Bytes blank(300 * 200, 210);
    for (std::uint8_t sensitivity : {std::uint8_t{0}, std::uint8_t{70}, std::uint8_t{100}}) {
        InkOptions options;
        options.sensitivity = sensitivity;
        const InkMask mask = extract_signature(blank, 300, 200, options);
        EXPECT_FALSE(mask.found);
        EXPECT_EQ(mask.alpha, Bytes(300 * 200, 0));
    }
    EXPECT_FALSE(extract_signature(blank, 300, 199, {}).found);

    // In a 1000 x 1000 photo a region needs 20 strong pixels (the ink is blurred by one pixel
    // there, so a dot of 2 x 2 has 12 and one of 6 x 6 has more than 36).
    Bytes page(1000 * 1000, 220);
    dot(page, 1000, 200, 200, 2, 20);
    dot(page, 1000, 600, 600, 6, 20);
    const InkMask mask = extract_signature(page, 1000, 1000, {});
    ASSERT_TRUE(mask.found);
    EXPECT_EQ(mask.alpha[200 * 1000 + 200], 0);
    EXPECT_GT(mask.alpha[602 * 1000 + 602], 128);
    InkOptions keep_all;
    keep_all.despeckle = false;
    EXPECT_GT(extract_signature(page, 1000, 1000, keep_all).alpha[200 * 1000 + 200], 128);
}

TEST(SignatureScan, FiltersAndCropsByTheirWindows) {
    const Bytes line = {9, 1, 5, 7, 3};
    EXPECT_EQ(min_max_filter(line, 5, 1, 1, true), (Bytes{9, 9, 7, 7, 7}));
    EXPECT_EQ(min_max_filter(line, 5, 1, 1, false), (Bytes{1, 1, 1, 3, 3}));
    std::vector<float> blur = {0, 0, 9, 0, 0};
    box_blur(blur, 5, 1, 1);
    EXPECT_FLOAT_EQ(blur[1], 3);
    EXPECT_FLOAT_EQ(blur[0], 0);
    const Bytes mask = {1, 0, 0, 1,
                        0, 1, 0, 1,
                        0, 0, 0, 0};
    const Labels labels = label_components(mask, 4, 3);
    EXPECT_EQ(labels.count, 2u);
    EXPECT_EQ(labels.labels[5], 1u);  // joined through a corner
    EXPECT_EQ(labels.labels[7], 2u);

    SignaturePhoto photo{Bytes(10 * 8 * 3, 0), 10, 8};
    photo.pixels[(6 * 10 + 9) * 3] = 77;
    const SignaturePhoto crop = crop_image(photo, 8, 6, 4, 0, 100);  // moved inside, one pixel high
    EXPECT_EQ(crop.width, 4u);
    EXPECT_EQ(crop.height, 1u);
    EXPECT_EQ(crop.pixels[3 * 3], 77);
    EXPECT_EQ(crop_image(photo, 0, 0, 10, 8, 5).width, 5u);
    // No side at all still leaves a pixel.
    const SignaturePhoto least = crop_image(photo, 0, 0, 10, 8, 0);
    EXPECT_EQ(least.width, 1u);
    EXPECT_EQ(least.height, 1u);
}

// White paper with horizontal pen strokes three pixels thick, each (x0, x1, y).
SignaturePhoto sheet(std::uint32_t w, std::uint32_t h,
               std::initializer_list<std::array<std::uint32_t, 3>> strokes) {
    SignaturePhoto photo{Bytes(std::size_t{w} * h * 3, 245), w, h};
    for (const auto& [x0, x1, y] : strokes)
        for (std::uint32_t row = y; row < y + 3; ++row)
            for (std::uint32_t x = x0; x <= x1; ++x)
                for (int c = 0; c < 3; ++c) photo.pixels[(std::size_t{row} * w + x) * 3 + c] = 40;
    return photo;
}

// The proposed frame: the biggest ink clear of the edges, with the words of its lines that hold
// a tenth of its ink, and a margin of 3 % of the working copy's longer side (12 pixels here).
TEST(SignatureScan, ProposesAFrameAroundTheSignature) {
    const struct {
        const char* name;
        SignaturePhoto photo;
        std::optional<PixelRect> frame;
    } cases[] = {
        {"blank", sheet(400, 300, {}), std::nullopt},
        {"one stroke", sheet(400, 300, {{100, 299, 150}}), PixelRect{88, 138, 224, 27}},
        {"only ink at the edge", sheet(400, 300, {{0, 120, 60}}), std::nullopt},
        {"the edge left out", sheet(400, 300, {{0, 120, 60}, {100, 299, 150}}),
         PixelRect{88, 138, 224, 27}},
        {"a second word on the line", sheet(400, 300, {{60, 239, 150}, {300, 339, 151}}),
         PixelRect{48, 138, 304, 28}},
        {"a speck too small to join", sheet(400, 300, {{60, 239, 150}, {300, 309, 151}}),
         PixelRect{48, 138, 204, 27}},
        {"a word on another line", sheet(400, 300, {{60, 239, 150}, {260, 339, 220}}),
         PixelRect{48, 138, 204, 27}},
        {"scaled back to the photo", sheet(2048, 1536, {{400, 1199, 700}}), PixelRect{336, 636, 928, 132}},
    };
    for (const auto& c : cases) {
        const std::optional<PixelRect> frame = find_signature_frame(c.photo);
        ASSERT_EQ(frame.has_value(), c.frame.has_value()) << c.name;
        if (!frame) continue;
        EXPECT_NEAR(frame->x, c.frame->x, 2) << c.name;
        EXPECT_NEAR(frame->y, c.frame->y, 2) << c.name;
        EXPECT_NEAR(frame->width, c.frame->width, 3) << c.name;
        EXPECT_NEAR(frame->height, c.frame->height, 3) << c.name;
        EXPECT_LE(frame->x + frame->width, c.photo.width) << c.name;
        EXPECT_LE(frame->y + frame->height, c.photo.height) << c.name;
    }
}

// A JPEG that records it was taken with the camera turned: EXIF orientation 6.
Bytes turned_jpeg() {
    Bytes samples(40 * 20, 255);
    for (std::uint32_t y = 0; y < 20; ++y)
        for (std::uint32_t x = 0; x < 20; ++x) samples[y * 40 + x] = 0;  // left half dark
    Bytes jpeg = *codec::encode_jpeg_samples(40, 20, 1, samples, 95);
    const Bytes app1 = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,
                        'M', 'M', 0, 42, 0, 0, 0, 8,
                        0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0,
                        0, 0, 0, 0};
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

TEST(CameraPhoto, ComesUprightWithinItsLimits) {
    const Bytes jpeg = turned_jpeg();
    auto photo = camera::decode_photo(jpeg);
    ASSERT_TRUE(photo) << photo.error().to_string();
    ASSERT_EQ(photo->width, 20u);
    ASSERT_EQ(photo->height, 40u);
    EXPECT_LT(photo->pixels[(5 * 20 + 10) * 4], 60);    // the dark half shows on top
    EXPECT_GT(photo->pixels[(35 * 20 + 10) * 4], 200);
    // The signature photo is the same picture in RGB, shared from the start.
    const auto loaded = camera::load_signature_image(jpeg);
    ASSERT_TRUE(loaded && *loaded);
    const std::shared_ptr<const SignaturePhoto> shared = *loaded;
    EXPECT_EQ(shared.use_count(), 2);
    EXPECT_EQ(shared->width, 20u);
    EXPECT_EQ(shared->height, 40u);
    ASSERT_EQ(shared->pixels.size(), 20u * 40 * 3);
    EXPECT_EQ(shared->pixels[(5 * 20 + 10) * 3], photo->pixels[(5 * 20 + 10) * 4]);
    // Signature pictures read from files come upright too.
    auto picture = signature_image::load(jpeg);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 20u);
    EXPECT_EQ(picture->height, 40u);

    using Kind = camera::PhotoError::Kind;
    Bytes big = jpeg;
    big.resize(5u << 20);
    EXPECT_EQ(camera::decode_photo(big).error().kind, Kind::TooLarge);
    EXPECT_EQ(camera::decode_photo(Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}).error().to_string(),
              "Choose a PNG or JPEG photo.");
    const Bytes broken_png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0};
    const camera::PhotoError damaged = camera::decode_photo(broken_png).error();
    EXPECT_EQ(damaged.kind, Kind::Image);
    EXPECT_TRUE(damaged.to_string().starts_with("Couldn't decode the signature image: "))
        << damaged.to_string();
    EXPECT_EQ((camera::PhotoError{Kind::NoSignature, {}, {}}.to_string()),
              "No signature was found in the frame. Move the frame over the signature or raise "
              "the ink sensitivity.");
    EXPECT_EQ((camera::PhotoError{Kind::Read, "the file could not be read"}.to_string()),
              "Couldn't read the photo: the file could not be read");
    Bytes wide(9000 * 8, 128);
    EXPECT_EQ(camera::decode_photo(*codec::encode_jpeg_samples(9000, 8, 1, wide, 50)).error().kind,
              Kind::TooLarge);
}

}  // namespace
}  // namespace folionix::engine::signature_scan
