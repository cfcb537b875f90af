/*
 * Runs the image step on small generated pictures and checks which are replaced, at what size and
 * in which encoding. The image_of helper makes an image, recompress runs the step with a table of
 * ids and the resolutions they are shown at, and the tests then read the report and the stream
 * left under the same id. Decoding, resampling and encoding are also called directly, where exact
 * samples or limits matter. ImageMagick and pdftoppm serve as outside readers for JPEG details and
 * for the colour finally drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "fixtures.hpp"
#include "optimize/image_recompression.hpp"
#include "optimize/image_samples.hpp"

namespace folionix::optimize::images {
namespace {

using testing::name;

// Images shown above 225 dpi come down to 150, and JPEGs are written at quality 60.
constexpr ImageSettings kJpeg60{150, 225, ImageCompression::Jpeg, 60, true};

// A picture with detail in it, so that a JPEG of it is not trivially small.
cos::Bytes pattern(std::uint32_t width, std::uint32_t height, std::uint8_t components) {
    cos::Bytes out;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            for (std::uint8_t c = 0; c < components; ++c) {
                // A ramp across the row, shifted by 60 per component and by 20 every eight rows,
                // wrapped to a byte. For width 64, x = 32, y = 8 and component 0 this is 127 + 20
                // = 147.
                out.push_back(
                    static_cast<std::uint8_t>((x * 255 / width + c * 60 + (y / 8) * 20) % 256));
            }
        }
    }
    return out;
}

cos::Stream image_of(std::uint32_t width, std::uint32_t height, std::uint8_t components,
                     cos::Dictionary extra = {}, bool flate = true) {
    cos::Dictionary dict{{"Type", name("XObject")},
                         {"Subtype", name("Image")},
                         {"Width", std::int64_t{width}},
                         {"Height", std::int64_t{height}},
                         {"ColorSpace", name(components == 1 ? "DeviceGray" : "DeviceRGB")},
                         {"BitsPerComponent", std::int64_t{8}}};
    // Extras replace the defaults but leave the samples alone. An image given 16 bits or
    // DeviceCMYK this way still carries the 8-bit pattern made for the components argument.
    for (const auto& e : extra)
        dict.set(e.key, e.value);
    const cos::Bytes samples = pattern(width, height, components);
    return flate ? cos::Stream::new_flate(std::move(dict), samples)
                 : cos::Stream::make(std::move(dict), samples);
}

// The report is kept beside the outcome, so it can be read whether or not the step succeeded.
struct StepRun {
    Report report;
    Result<void> outcome;
};

StepRun recompress(cos::Document& doc, const Resolutions& resolutions, ImageSettings settings,
                   ProgressFn progress = testing::always_go_on) {
    StepRun run;
    // The step takes two sets of image settings. Passing the same one twice makes the result
    // independent of which set an image falls under.
    run.outcome = recompress_images(doc, resolutions, settings, settings, progress, run.report);
    return run;
}

std::string sampling_factors(const cos::Stream& jpeg) {
    // The raw stream data of a DCTDecode image is a complete JPEG file, so it can be handed to
    // identify without decoding.
    const cos::Bytes bytes(jpeg.raw_data().begin(), jpeg.raw_data().end());
    testing::TempFile file(bytes, "sampling.jpg");
    return testing::command_output("identify -format '%[jpeg:sampling-factor]' " + file.path() +
                                   " 2>/dev/null");
}

TEST(ImageRecompression, ImagesShownAboveTheThresholdComeDownToTheTargetAsFullChromaJpeg) {
    for (const std::uint8_t components : {std::uint8_t{1}, std::uint8_t{3}}) {
        testing::Builder b;
        const cos::ObjectId id = b.add(image_of(600, 300, components));
        // Shown at 600 dpi with a target of 150, each side shrinks to a quarter: 600 × 300 becomes
        // 150 × 75.
        const StepRun run = recompress(b.doc, {{id, 600}}, kJpeg60);
        ASSERT_TRUE(run.outcome);
        EXPECT_EQ(run.report.images_examined, 1u);
        EXPECT_EQ(run.report.images_downsampled, 1u);
        EXPECT_LT(run.report.image_bytes_after, run.report.image_bytes_before);
        const cos::Stream* after = b.doc.get_object(id.number)->as_stream();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->dict.get_integer("Width"), 150);
        EXPECT_EQ(after->dict.get_integer("Height"), 75);
        EXPECT_TRUE(after->dict.get("Filter")->is_name("DCTDecode"));
        // 1x1 for each component means the colour channels are stored at full size, with no chroma
        // subsampling.
        EXPECT_EQ(sampling_factors(*after), components == 1 ? "1x1" : "1x1,1x1,1x1");
    }
}

TEST(ImageRecompression, WhichImagesAreTouched) {
    struct Case {
        const char* what;
        cos::Stream image;
        double resolution;
        ImageSettings settings;
        bool replaced;
    };
    // Same target and threshold as the JPEG settings, so differences between these cases come from
    // the compression choice.
    const ImageSettings zip{150, 225, ImageCompression::Zip, 0, true};
    const ImageSettings retain{150, 225, ImageCompression::RetainExisting, 0, true};
    std::vector<Case> cases;
    // A side of 64 pixels is the smallest that is still handled; the next case is one pixel
    // narrower and must stay.
    cases.push_back(
        {"64 x 64 re-encoded at its size", image_of(64, 64, 1, {}, false), 100, kJpeg60, true});
    cases.push_back({"63 x 64 too small", image_of(63, 64, 1, {}, false), 100, kJpeg60, false});
    // Infinity stands for an image whose shown size is not known. As a number it lies above the
    // threshold, yet it must not lead to downsampling.
    cases.push_back({"unmeasured, not downsampled, re-encoded", image_of(64, 64, 1, {}, false),
                     INFINITY, kJpeg60, true});
    cases.push_back({"zip leaves flate alone", image_of(200, 200, 1), 100, zip, false});
    cases.push_back(
        {"retain without downsampling", image_of(200, 200, 1, {}, false), 100, retain, false});
    // At 600 dpi the image has to shrink, so its samples must be encoded anew even though the
    // settings ask to retain what is there.
    cases.push_back(
        {"retain downsamples flate", image_of(400, 400, 1, {}, false), 600, retain, true});
    // From here on each image is large and shown at 600 dpi, so size and resolution would call for
    // a change. The one dictionary entry named is what must hold it back.
    cases.push_back(
        {"image mask", image_of(400, 400, 1, {{"ImageMask", true}}, false), 600, kJpeg60, false});
    cases.push_back({"colour key mask", image_of(400, 400, 1, {{"Mask", cos::Array{0, 1}}}, false),
                     600, kJpeg60, false});
    cases.push_back(
        {"16 bits", image_of(400, 400, 1, {{"BitsPerComponent", 16}}, false), 600, kJpeg60, false});
    cases.push_back({"CMYK", image_of(400, 400, 1, {{"ColorSpace", name("DeviceCMYK")}}, false),
                     600, kJpeg60, false});
    cases.push_back({"inverted decode",
                     image_of(400, 400, 1, {{"Decode", cos::Array{1, 0}}}, false), 600, kJpeg60,
                     false});
    for (Case& c : cases) {
        testing::Builder b;
        const cos::ObjectId id = b.add(cos::Object(c.image));
        const StepRun run = recompress(b.doc, {{id, c.resolution}}, c.settings);
        ASSERT_TRUE(run.outcome);
        // With a single image the sum is 1 when exactly one counter went up. An image counted both
        // as downsampled and as recompressed would give 2 and fail here.
        const bool replaced = run.report.images_downsampled + run.report.images_recompressed == 1;
        EXPECT_EQ(replaced, c.replaced) << c.what;
        if (!c.replaced) {
            // Compares the whole stream, dictionary as well as data, so even a changed entry would
            // show.
            EXPECT_EQ(*b.doc.get_object(id.number)->as_stream(), c.image) << c.what;
        }
    }
}

TEST(ImageRecompression, SoftMasksFollowTheirImageAndAMatteKeepsBoth) {
    // Matte says the image's colours are already blended with a backdrop according to the mask, so
    // colours and mask belong together sample by sample. Neither may then be resized.
    for (const bool matte : {false, true}) {
        testing::Builder b;
        cos::Dictionary mask_extra;
        if (matte)
            mask_extra.set("Matte", cos::Array{0});
        // Over the same area the 300-pixel mask has half the resolution of its 600-pixel image.
        // Both still end at 150 pixels, because 150 dpi is the target for each.
        const cos::ObjectId mask = b.add(image_of(300, 300, 1, mask_extra, false));
        const cos::ObjectId id = b.add(image_of(600, 600, 3, {{"SMask", mask}}, false));
        // The mask is drawn on its own too: it is still handled only with its image.
        const StepRun run = recompress(b.doc, {{id, 600}, {mask, 600}}, kJpeg60);
        ASSERT_TRUE(run.outcome);
        const cos::Stream* after = b.doc.get_object(id.number)->as_stream();
        const cos::Stream* mask_after = b.doc.get_object(mask.number)->as_stream();
        if (matte) {
            EXPECT_EQ(after->dict.get_integer("Width"), 600);
            EXPECT_EQ(mask_after->dict.get_integer("Width"), 300);
        } else {
            EXPECT_EQ(after->dict.get_integer("Width"), 150);
            EXPECT_EQ(mask_after->dict.get_integer("Width"), 150);
            // The settings ask for JPEG, but the mask is written with Flate, which keeps its
            // opacity values free of JPEG noise.
            EXPECT_TRUE(mask_after->dict.get("Filter")->is_name("FlateDecode"));
        }
        // The mask has its own entry in the table, but it is not counted as an image of its own.
        EXPECT_EQ(run.report.images_examined, 1u);
    }
}

TEST(ImageRecompression, ProgressComesBeforeEachImageAndOnceAfterAndCanCancel) {
    testing::Builder b;
    const cos::ObjectId first = b.add(image_of(600, 600, 1));
    const cos::ObjectId second = b.add(image_of(600, 600, 1));
    std::vector<Progress> seen;
    const StepRun all =
        recompress(b.doc, {{second, 600}, {first, 600}}, kJpeg60, [&](const Progress& p) {
            seen.push_back(p);
            return true;
        });
    ASSERT_TRUE(all.outcome);
    // Two images give three calls: 0 of 2 and 1 of 2 before the images, then 2 of 2 when both are
    // done.
    const std::vector<Progress> expected = {{Progress::Kind::Images, 0, 2},
                                            {Progress::Kind::Images, 1, 2},
                                            {Progress::Kind::Images, 2, 2}};
    EXPECT_EQ(seen, expected);

    testing::Builder c;
    const cos::ObjectId untouched = c.add(image_of(600, 600, 1));
    const StepRun cancelled =
        recompress(c.doc, {{untouched, 600}}, kJpeg60, [](const Progress&) { return false; });
    ASSERT_FALSE(cancelled.outcome);
    EXPECT_EQ(cancelled.outcome.error(), Error::cancelled());
    // The refusal came at the first call, which precedes the first image, so the width is still
    // the original one.
    EXPECT_EQ(c.doc.get_object(untouched.number)->as_stream()->dict.get_integer("Width"), 600);
}

// A solid 64 × 64 JPEG of this colour stored as CMYK, as ImageMagick writes it (Adobe's
// marker, inverted samples).
cos::Bytes cmyk_jpeg(std::string_view colour) {
    const std::string path = testing::unique_temp_path("cmyk.jpg").string();
    // The quotes keep the shell from reading the brackets in rgb(...). With 2>&1 an error message
    // from convert lands in the string, so the check below shows it in place of the colour space
    // name.
    const std::string made = testing::command_output("convert -size 64x64 'xc:" + std::string(colour) +
                                            "' -colorspace CMYK -quality 100 '" + path +
                                            "' 2>&1 && identify -format '%[colorspace]' '" + path +
                                            "'");
    // An EXPECT and not an ASSERT, since gtest's fatal checks return without a value and this
    // function has to return bytes.
    EXPECT_EQ(made, "CMYK");
    cos::Bytes bytes = testing::read_file_bytes(path);
    std::filesystem::remove(path);
    return bytes;
}

// A four-channel JPEG under a grey or RGB colour space is converted like any other; once
// recompressed, a reader draws the colour it was made in.
TEST(ImageSamples, FourChannelJpegsBecomeTheImagesGreyOrRgb) {
    struct Case {
        const char* colour;
        std::uint8_t components;
        std::vector<int> expected;
    };
    // The grey value follows the usual luma weights: 0.299 × 200 + 0.587 × 30 + 0.114 × 60 is
    // about 84.
    const std::vector<Case> cases{
        {"rgb(200,30,60)", 3, {200, 30, 60}},
        {"rgb(20,120,220)", 3, {20, 120, 220}},
        {"rgb(200,30,60)", 1, {84}},
    };
    for (const Case& c : cases) {
        const cos::Bytes jpeg = cmyk_jpeg(c.colour);
        // The colour space names one or three components while the JPEG data holds four channels.
        // Decoding has to bridge that difference.
        cos::Dictionary dict{{"Type", name("XObject")},
                             {"Subtype", name("Image")},
                             {"Width", std::int64_t{64}},
                             {"Height", std::int64_t{64}},
                             {"ColorSpace", name(c.components == 1 ? "DeviceGray" : "DeviceRGB")},
                             {"BitsPerComponent", std::int64_t{8}},
                             {"Filter", name("DCTDecode")}};
        const cos::Stream image = cos::Stream::make(dict, jpeg);
        const std::optional<cos::Bytes> samples = decode_samples(image, c.components);
        ASSERT_TRUE(samples) << c.colour;
        // The result has the components of the colour space, not of the JPEG: 12288 bytes for RGB,
        // 4096 for grey.
        ASSERT_EQ(samples->size(), 64u * 64u * c.components);
        // Reads the first pixel of row 32, halfway down. The tolerance of 6 allows for JPEG loss
        // and for rounding on the way through CMYK.
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR((*samples)[32 * 64 * c.components + i], c.expected[i], 6) << c.colour;

        // Shown at 576 dpi (64 samples on 8 points), it comes down to 150 dpi and is drawn
        // in its colour.
        testing::Builder b;
        const cos::ObjectId id = b.add(image);
        b.page("q 8 0 0 8 0 0 cm /Im0 Do Q", cos::Dictionary{{"Im0", id}});
        const StepRun run =
            recompress(b.doc, {{id, 576}}, {150, 225, ImageCompression::Zip, 60, true});
        ASSERT_TRUE(run.outcome);
        EXPECT_EQ(run.report.images_downsampled, 1u) << c.colour;
        testing::TempFile saved(testing::written(b.doc), "cmyk-recompressed.pdf");
        // At 72 dpi a pixel is one point. Pixel 4 across and 788 down on a 792-point page lies
        // about 4 points from the left and bottom edges, the middle of the 8-point image. The tail
        // command drops the picture's header and keeps one byte per component, which od prints as
        // decimal numbers.
        const std::string pixel = testing::command_output(
            "pdftoppm -r 72 -x 4 -y 788 -W 1 -H 1 " + std::string(c.components == 1 ? "-gray" : "") +
            " '" + saved.path() + "' | tail -c " + std::to_string(c.expected.size()) + " | od -An -tu1");
        std::istringstream read(pixel);
        for (const int expected : c.expected) {
            // If nothing could be read the value stays -1, and text that is no number gives 0. The
            // smallest expected value is 20, so with a tolerance of 8 neither can pass.
            int drawn = -1;
            read >> drawn;
            EXPECT_NEAR(drawn, expected, 8) << c.colour << ": " << pixel;
        }
    }
}

TEST(ImageSamples, ResamplingKeepsAGradientWithinATolerance) {
    const std::uint32_t w = 400, h = 40;
    cos::Bytes gradient;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            gradient.push_back(static_cast<std::uint8_t>(x * 255 / (w - 1)));
    auto small = resample(gradient, 1, w, h, 100, 10);
    ASSERT_TRUE(small);
    ASSERT_EQ(small->size(), 1000u);
    // Each output column stands for four source columns, so its centre is at (x + 0.5) × 4; for x
    // = 50 that is 202, or a grey of about 129. The two columns at either end are left out,
    // because there the resampler has no neighbours on one side.
    for (std::uint32_t x = 2; x < 98; ++x) {
        const double expected = (x + 0.5) * 4 * 255.0 / (w - 1);
        EXPECT_NEAR((*small)[5 * 100 + x], expected, 3) << "column " << x;
    }
    // Asking for the size the samples already have returns them unchanged, byte for byte.
    EXPECT_EQ(resample(gradient, 1, w, h, w, h), gradient);
    // Ten bytes cannot fill 400 × 40 samples, so the length is checked against the stated size and
    // there is no result.
    EXPECT_FALSE(resample(cos::Bytes(10), 1, w, h, 10, 10));
}

TEST(ImageSamples, JpegQualityIsHeldToItsRangeAndHugeSidesAreRefused) {
    const cos::Stream source = image_of(64, 64, 1);
    const cos::Bytes samples = pattern(64, 64, 1);
    // Quality 0 has to act as 1 and 255 as 100. Identical output for each pair shows that the
    // value is clamped and not refused.
    auto lowest = encode_image(source, samples, 1, 64, 64, ImageCompression::Jpeg, 0, false);
    auto one = encode_image(source, samples, 1, 64, 64, ImageCompression::Jpeg, 1, false);
    auto top = encode_image(source, samples, 1, 64, 64, ImageCompression::Jpeg, 255, false);
    auto hundred = encode_image(source, samples, 1, 64, 64, ImageCompression::Jpeg, 100, false);
    ASSERT_TRUE(lowest && one && top && hundred);
    EXPECT_TRUE(lowest->data_eq(*one));
    EXPECT_TRUE(top->data_eq(*hundred));
    EXPECT_FALSE(lowest->dict.contains_key("Length"));
    // JPEG stores each side in 16 bits, so 70000 does not fit and the encoder must decline. Flate
    // data has no such limit, and the same row goes through as Zip.
    const cos::Bytes wide(70000, 0);
    EXPECT_FALSE(encode_image(source, wide, 1, 70000, 1, ImageCompression::Jpeg, 60, false));
    EXPECT_TRUE(encode_image(source, wide, 1, 70000, 1, ImageCompression::Zip, 60, false));
}

}  // namespace
}  // namespace folionix::optimize::images
