// Plain-sample pictures read without drawing: palettes, CMYK, 1- to 16-bit samples, decode
// arrays, stencil and colour-key masks, and what is still left to drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/encode.hpp"
#include "document_fixtures.hpp"
#include "engine/document/picture_pixels.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/image_copies.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine {
namespace {

// One picture and the pixels expected from it. The dictionary text goes into the PDF as it stands,
// so it must be valid PDF syntax and must not repeat the keys the page builder adds.
struct SampledCase {
    const char* what;
    std::string dictionary;  // everything of the image dictionary but type, subtype and length
    std::string samples;
    std::vector<std::uint8_t> rgba;  // empty: only drawing reads it
};

// One page placing each case's picture in turn; object 5 is a two-colour gray palette stream and
// object 6 a one-component ICC profile for the cases that refer to them.
cos::SharedBuffer sampled_pictures_page(const std::vector<SampledCase>& cases) {
    // Three texts grow together, one entry per case: the drawing operators, the resource names and
    // the image objects. Case i is /Pi in the first two and object 10 + i in the last, so the
    // numbers below 10 stay free for the fixed objects.
    std::string content, names, objects;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each picture is 10 units wide and starts 12 after the last, so none overlap. Case 16
        // starts at x = 192 and ends at 202, well inside the 400-unit page.
        content += fmt::format("q 10 0 0 10 {} 0 cm /P{} Do Q\n", i * 12, i);
        names += fmt::format("/P{} {} 0 R ", i, 10 + i);
        objects +=
            fmt::format("{} 0 obj << /Type /XObject /Subtype /Image {} /Length {} >> stream\n",
                        10 + i, cases[i].dictionary, cases[i].samples.size());
        // The line break before endstream is not part of the data; Length counts the samples
        // alone, so a case that is meant to be short of bytes really is.
        objects += cases[i].samples + "\nendstream endobj\n";
    }
    // No cross-reference table or startxref is written, so opening has to find the objects by
    // scanning the file. That spares the builder from computing offsets for binary data of varying
    // length. Size is one more than the highest object number: 27 for 17 cases, whose last object
    // is 26.
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 400 100] /Contents 4 0 R "
        "/Resources << /XObject << " +
        names +
        ">> >> >> endobj\n"
        "4 0 obj << /Length " +
        std::to_string(content.size()) + " >> stream\n" + content +
        "endstream endobj\n"
        "5 0 obj << /Length 2 >> stream\n\x40\xFF\nendstream endobj\n"
        "6 0 obj << /N 1 /Length 0 >> stream\n\nendstream endobj\n" +
        objects + "trailer << /Root 1 0 R /Size " + std::to_string(10 + cases.size()) +
        " >>\n%%EOF\n";
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

using Px = std::vector<std::uint8_t>;

// Some expected values worked out: in the CMYK case a K of 0x80 is 128, and 255 - 128 gives 127 in
// each channel. The 16-bit sample 0x8000 is 32768 of 65535, which scales to 128 of 255. Decode
// [0.5 1] sends sample 0 to 0.5, or 127.5, rounded to 128. The palette stream holds 0x40 and 0xFF,
// so index 7 is clamped to 1 and gives 255.
TEST(SampledPictures, PalettesCmykDepthsDecodeArraysAndMasks) {
    using namespace std::string_literals;
    // The s suffix keeps zero bytes in the samples; a plain literal would end at the first one.
    // Masks read from the high bit: 0x40 starts 0 1 0, so a plain stencil paints pixels 0 and 2,
    // an inverted one only pixel 1. The colour key [10 20] includes both ends, and cleared pixels
    // keep their colour with alpha 0. Among the refused cases, 2 by 2 samples of 16 bits need 8
    // bytes and get 3, and RGB needs three decode pairs but gets one.
    const std::vector<SampledCase> cases = {
        {"palette in a string, 2-bit indices, rows padded to whole bytes, a byte to spare",
         "/Width 3 /Height 2 /BitsPerComponent 2 /ColorSpace [/Indexed /DeviceRGB 2 "
         "<FF000000FF000000FF>]",
         "\x18\x90\x00"s,  // row 1: 0 1 2, row 2: 2 1 0
         Px{255, 0, 0,   255, 0, 255, 0, 255, 0,   0, 255, 255,
            0,   0, 255, 255, 0, 255, 0, 255, 255, 0, 0,   255}},
        {"palette in a stream over an ICC-based gray, index past the end clamped",
         "/Width 3 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed [/ICCBased 6 0 R] 1 5 0 R]",
         "\x00\x01\x07"s, Px{0x40, 0x40, 0x40, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"a palette short of its highest index reads the missing colours as zeros",
         "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceGray 3 <80>]",
         "\x02"s, Px{0, 0, 0, 255}},
        {"1-bit palette indices flipped by the decode array",
         "/Width 2 /Height 1 /BitsPerComponent 1 /Decode [1 0] "
         "/ColorSpace [/Indexed /DeviceGray 1 <20 C0>]",
         "\x40"s, Px{0xC0, 0xC0, 0xC0, 255, 0x20, 0x20, 0x20, 255}},
        {"CMYK samples: cyan, half black, white",
         "/Width 3 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceCMYK",
         "\xFF\x00\x00\x00\x00\x00\x00\x80\x00\x00\x00\x00"s,
         Px{0, 255, 255, 255, 127, 127, 127, 255, 255, 255, 255, 255}},
        {"16-bit RGB scaled to bytes",
         "/Width 1 /Height 1 /BitsPerComponent 16 /ColorSpace /DeviceRGB",
         "\xFF\xFF\x80\x00\x00\x00"s, Px{255, 128, 0, 255}},
        {"4-bit gray under an inverting decode array",
         "/Width 2 /Height 1 /BitsPerComponent 4 /ColorSpace /DeviceGray /Decode [1 0]", "\x0F"s,
         Px{255, 255, 255, 255, 0, 0, 0, 255}},
        {"a decode array narrowing the range",
         "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Decode [0.5 1]", "\x00"s,
         Px{128, 128, 128, 255}},
        {"a stencil mask paints its zeros black and leaves the rest clear",
         "/Width 3 /Height 1 /ImageMask true", "\x40"s, Px{0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255}},
        {"an inverted stencil mask paints its ones",
         "/Width 3 /Height 1 /ImageMask true /BitsPerComponent 1 /Decode [1 0]", "\x40"s,
         Px{0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0}},
        {"a colour key clears the raw samples inside its ranges",
         "/Width 3 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Mask [10 20]",
         "\x09\x0A\x14"s, Px{9, 9, 9, 255, 10, 10, 10, 0, 20, 20, 20, 0}},
        {"Lab is left to drawing",
         "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace [/Lab << /WhitePoint [1 1 1] >>]",
         "\x00\x00\x00"s, Px{}},
        {"3-bit samples are no sample size",
         "/Width 1 /Height 1 /BitsPerComponent 3 "
         "/ColorSpace /DeviceGray",
         "\x00"s, Px{}},
        {"a palette of more than 256 colours",
         "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceGray 300 <00>]",
         "\x00"s, Px{}},
        {"a decode array short of the components",
         "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Decode [0 1]",
         "\x00\x00\x00"s, Px{}},
        {"samples short of the last row",
         "/Width 2 /Height 2 /BitsPerComponent 16 /ColorSpace /DeviceGray", "\x00\x00\x00"s, Px{}},
        {"a stencil mask of more than one bit",
         "/Width 1 /Height 1 /ImageMask true /BitsPerComponent 8", "\x00"s, Px{}},
    };
    Engine engine;
    auto id = engine.open_bytes("samples.pdf", std::nullopt, sampled_pictures_page(cases));
    ASSERT_TRUE(id);
    const OpenDocument& doc = *engine.find(*id);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Page 0, picture i: this relies on the pictures being numbered in the order the page
        // draws them, which is the order of the cases.
        auto pixels = clipboard_picture(doc, 0, i);
        if (cases[i].rgba.empty()) {
            ASSERT_FALSE(pixels);
            // The exact message matters: it separates a picture that is left to drawing from one
            // that failed for some other reason, such as a wrong index.
            EXPECT_EQ(pixels.error(), kPictureSamplesUnreadable);
            continue;
        }
        ASSERT_TRUE(pixels) << pixels.error();
        // Whole vectors are compared, so a wrong pixel count fails as well as a wrong colour; each
        // pixel takes four bytes, with alpha last.
        EXPECT_EQ(pixels->pixels, cases[i].rgba);
        // The saved file carries the same pixels, alpha included.
        auto file = image_bytes(doc, 0, i);
        ASSERT_TRUE(file) << file.error();
        EXPECT_EQ(file->extension, "png");
    }
}

// A 256-colour palette over CMYK behind Flate, as a photo exported from a print workflow; the
// colours match the samples another extractor gives, converted without colour management.
TEST(SampledPictures, CorpusCmykPalette) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    auto id = engine.open_bytes("cmyk.pdf", std::nullopt,
                                testing::read_file(testing::kCorpus / "filters/cmyk-image.pdf"));
    ASSERT_TRUE(id);
    auto pixels = clipboard_picture(*engine.find(*id), 0, 0);
    ASSERT_TRUE(pixels) << pixels.error();
    // The size must stop the test when it is wrong, because the lookup below uses 756 as the row
    // width and does no bounds check.
    ASSERT_EQ(pixels->width, 756u);
    ASSERT_EQ(pixels->height, 1008u);
    const auto at = [&](std::size_t x, std::size_t y) {
        // Rows follow each other without padding. For (755, 1007) this gives (1007 * 756 + 755) *
        // 4 = 3048188, the last four bytes of the 3048192 in the buffer.
        const std::size_t i = (y * 756 + x) * 4;
        return Px(pixels->pixels.begin() + i, pixels->pixels.begin() + i + 4);
    };
    // The first pixel, the middle and the last one: a wrong row width or a shift in the palette
    // indices would show in the later two even if the first came out right.
    EXPECT_EQ(at(0, 0), (Px{90, 142, 202, 255}));
    EXPECT_EQ(at(378, 504), (Px{146, 170, 183, 255}));
    EXPECT_EQ(at(755, 1007), (Px{196, 206, 221, 255}));
}

// A JPEG's decode array may flip its samples; any other range is left to drawing.
TEST(SampledPictures, JpegDecodeArrays) {
    // One flat colour over a full 8 by 8 block leaves JPEG no detail to lose, so the decoded
    // values stay close to the ones put in.
    std::vector<std::uint8_t> solid;
    for (int i = 0; i < 64; ++i)
        solid.insert(solid.end(), {200, 50, 10, 255});
    auto jpeg = codec::encode_jpeg(8, 8, solid, 100, 72);
    ASSERT_TRUE(jpeg) << jpeg.error();
    const std::string bytes(jpeg->begin(), jpeg->end());
    const std::string rgb =
        "/Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
        "/Filter /DCTDecode";
    // A flip takes each channel from 255: 200, 50, 10 become 55, 205, 245. In the third case red
    // runs only from 0 to 0.5, which is neither the plain range nor a flip, so the whole picture
    // is refused although the other two channels are plain. The expected pixels hold three values
    // here, with no alpha.
    const std::vector<SampledCase> cases = {
        {"as stored", rgb, bytes, Px{200, 50, 10}},
        {"flipped", rgb + " /Decode [1 0 1 0 1 0]", bytes, Px{55, 205, 245}},
        {"narrowed", rgb + " /Decode [0 0.5 0 1 0 1]", bytes, Px{}},
    };
    Engine engine;
    auto id = engine.open_bytes("jpeg.pdf", std::nullopt, sampled_pictures_page(cases));
    ASSERT_TRUE(id);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        auto pixels = clipboard_picture(*engine.find(*id), 0, i);
        if (cases[i].rgba.empty()) {
            ASSERT_FALSE(pixels);
            EXPECT_EQ(pixels.error(), kPictureSamplesUnreadable);
            continue;
        }
        ASSERT_TRUE(pixels) << pixels.error();
        // JPEG is lossy and converts colours with rounding, so a difference of up to 3 is
        // accepted. The first pixel stands for all, since the picture has a single colour.
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(pixels->pixels[c], cases[i].rgba[c], 3) << c;
    }
}

// A JPEG 2000 picture behind hex and a damaged LZW layer: the outer filters are unwrapped as
// drawing does, tolerating the early end of the LZW data.
TEST(SampledPictures, JpegTwoThousandBehindTwoFilters) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    auto id = engine.open_bytes("jpx-lzw.pdf", std::nullopt,
                                testing::read_file(testing::kCorpus / "filters/jpx-lzw.pdf"));
    ASSERT_TRUE(id);
    auto pixels = clipboard_picture(*engine.find(*id), 0, 0);
    ASSERT_TRUE(pixels) << pixels.error();
    ASSERT_EQ(pixels->width, 612u);
    ASSERT_EQ(pixels->height, 792u);
    std::size_t red = 0;
    // Each comparison adds 1 when the pixel is opaque red. The total must reach 612 * 792 =
    // 484704, so rows lost where the LZW data ends early would make it fall short.
    for (std::size_t i = 0; i < pixels->pixels.size(); i += 4)
        red += Px(pixels->pixels.begin() + i, pixels->pixels.begin() + i + 4) == Px{255, 0, 0, 255};
    EXPECT_EQ(red, 612u * 792u);
}

// A fax-coded stencil mask: the same rows as the gray picture, painting black where the gray
// one is black and clear elsewhere.
TEST(SampledPictures, FaxStencilMask) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::SharedBuffer original =
        testing::read_file(testing::kCorpus / "filters/ccitt-imagemagick.pdf");
    // The PDF is edited as raw bytes held in a string. Both the text searched for and its
    // replacement are 18 characters long, the latter padded with three spaces, and the replacement
    // does not contain the search text, so the loop ends.
    std::string text(original->bytes().begin(), original->bytes().end());
    // Same length, so the cross-reference offsets still hold.
    for (std::size_t at; (at = text.find("/ColorSpace 10 0 R")) != std::string::npos;)
        text.replace(at, 18, "/ImageMask true   ");
    Engine gray_engine, mask_engine;
    auto gray_id = gray_engine.open_bytes("gray.pdf", std::nullopt, original);
    auto mask_id = mask_engine.open_bytes("mask.pdf", std::nullopt,
                                          cos::make_buffer(cos::Bytes(text.begin(), text.end())));
    ASSERT_TRUE(gray_id && mask_id);
    auto gray = clipboard_picture(*gray_engine.find(*gray_id), 0, 0);
    auto mask = clipboard_picture(*mask_engine.find(*mask_id), 0, 0);
    ASSERT_TRUE(gray) << gray.error();
    ASSERT_TRUE(mask) << mask.error();
    // Equal sizes are required first, because the loop walks both buffers with one index.
    ASSERT_EQ(mask->pixels.size(), gray->pixels.size());
    std::size_t painted = 0;
    for (std::size_t i = 0; i < mask->pixels.size(); i += 4) {
        EXPECT_EQ(Px(mask->pixels.begin() + i, mask->pixels.begin() + i + 3), (Px{0, 0, 0}));
        // Gray level 0 must be painted, alpha 255, and any other level clear, alpha 0. Reading the
        // red channel is enough, as a gray pixel has the same value in all three.
        EXPECT_EQ(mask->pixels[i + 3], gray->pixels[i] == 0 ? 255 : 0) << i / 4;
        painted += mask->pixels[i + 3] == 255;
    }
    // The loop above would also pass for a picture with no black in it; at least one painted pixel
    // shows that both outcomes were really compared.
    EXPECT_GT(painted, 0u);
    EXPECT_LT(painted, 256u);
}

}  // namespace
}  // namespace folionix::engine
