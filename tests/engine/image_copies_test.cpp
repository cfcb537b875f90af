// The picture of a placement as the image commands take it: its own file, its own pixels, and
// the refusals for what is not a picture or not to be copied.
#include "engine/session/image_copies.hpp"

#include <gtest/gtest.h>

#include <string>

#include "codec/decode.hpp"
#include "engine/session/engine.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

const OpenDocument& opened_copy_source(Engine& engine, const cos::SharedBuffer& bytes) {
    auto id = engine.open_bytes("pictures.pdf", std::nullopt, bytes);
    EXPECT_TRUE(id);
    return *engine.find(id.value_or(0));
}

const OpenDocument& opened_corpus_copy_source(Engine& engine, std::string_view name) {
    return opened_copy_source(engine, testing::read_file(testing::kCorpus / std::string(name)));
}

// Placements: 0 artwork drawing nothing, 1 artwork holding a 2 x 1 picture inside a nested
// form, 2 a JPEG claiming 8001 x 8000 pixels, 3 the same claim at 8000 x 8000 over 4-bit
// samples far shorter than the claim.
cos::SharedBuffer artwork_and_claims_page() {
    const std::string content =
        "q 10 0 0 10 0 0 cm /Empty Do Q q 10 0 0 10 20 0 cm /Holder Do Q\n"
        "q 10 0 0 10 40 0 cm /Huge Do Q q 10 0 0 10 60 0 cm /Big Do Q\n";
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /XObject << /Empty 5 0 R /Holder 6 0 R /Huge 9 0 R /Big 10 0 R >> >> >> "
        "endobj\n"
        "4 0 obj << /Length " +
        std::to_string(content.size()) + " >> stream\n" + content +
        "endstream endobj\n"
        "5 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >> stream\n"
        "endstream endobj\n"
        "6 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] "
        "/Resources << /XObject << /Inner 7 0 R >> >> /Length 8 >> stream\n/Inner Do\n"
        "endstream endobj\n"
        "7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] "
        "/Resources << /XObject << /Pic 8 0 R >> >> /Length 6 >> stream\n/Pic Do\n"
        "endstream endobj\n"
        "8 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length 6 >> stream\n\xFF\x01\x01\x01\x01\xFF\nendstream endobj\n"
        "9 0 obj << /Type /XObject /Subtype /Image /Width 8001 /Height 8000 /ColorSpace "
        "/DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length 2 >> stream\n\xFF\xD8\n"
        "endstream endobj\n"
        "10 0 obj << /Type /XObject /Subtype /Image /Width 8000 /Height 8000 /ColorSpace "
        "/DeviceGray /BitsPerComponent 4 /Length 1 >> stream\n\x10\nendstream endobj\n"
        "trailer << /Root 1 0 R /Size 11 >>\n%%EOF\n";
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

// Stored JPEGs travel as they are; samples behind Flate, LZW, RunLength and ASCII85, each with
// an ICC-based space, come out as PNG files holding the same pixels as the clipboard copy.
TEST(ImageCopies, CorpusPicturesAsFilesAndPixels) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    const OpenDocument& doc =
        opened_corpus_copy_source(engine, "filters/many-filters-imagemagick.pdf");
    std::string formats;
    for (std::uint64_t page = 0; page < 6; ++page) {
        auto file = image_bytes(doc, page, 0);
        ASSERT_TRUE(file) << page << ": " << file.error();
        formats += file->extension + " ";
        auto pixels = clipboard_picture(doc, page, 0);
        ASSERT_TRUE(pixels) << page << ": " << pixels.error();
        EXPECT_EQ(pixels->width, 16u);
        EXPECT_EQ(pixels->height, 16u);
        auto decoded = file->extension == "jpg" ? codec::decode_jpeg(file->bytes)
                                                : codec::decode_png(file->bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels, pixels->pixels) << page;
        auto saved = save_image_bytes(doc, page, 0);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->bytes, file->bytes);
    }
    EXPECT_EQ(formats, "png png png jpg png png ");
    EXPECT_EQ(image_bytes(doc, 0, 2).error(), "page 1 has no image 3");
    EXPECT_EQ(clipboard_picture(doc, 5, 1).error(), "page 6 has no image 2");
}

// The soft mask becomes the alpha of both the file and the clipboard pixels.
TEST(ImageCopies, SoftMaskBecomesAlpha) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    const OpenDocument& doc =
        opened_corpus_copy_source(engine, "fonts/google-docs-type0-type3.pdf");
    auto pixels = clipboard_picture(doc, 0, 0);
    ASSERT_TRUE(pixels) << pixels.error();
    EXPECT_EQ(pixels->width, 128u);
    std::size_t see_through = 0;
    for (std::size_t i = 3; i < pixels->pixels.size(); i += 4)
        see_through += pixels->pixels[i] < 255;
    EXPECT_GT(see_through, 0u);
    auto file = image_bytes(doc, 0, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->extension, "png");  // a JPEG could not carry the mask
    auto decoded = codec::decode_png(file->bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, pixels->pixels);
}

// Codings the exporter does not read are refused by name (the window copies them as drawn).
TEST(ImageCopies, CodingsTheExporterDoesNotReadAreRefused) {
    FOLIONIX_REQUIRE_CORPUS();
    const struct {
        const char* file;
        std::uint64_t page;
        const char* refusal;
    } cases[] = {
        {"filters/jpx.pdf", 0, "JPEG 2000 images can't be exported yet"},
        {"filters/fax-decode-parms.pdf", 6, "CCITT fax images can't be exported yet"},
        {"filters/jbig2-globals.pdf", 0, "JBIG2 images can't be exported yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Engine engine;
        const OpenDocument& doc = opened_corpus_copy_source(engine, c.file);
        EXPECT_EQ(image_bytes(doc, c.page, 0).error(), c.refusal);
        EXPECT_EQ(clipboard_picture(doc, c.page, 0).error(), c.refusal);
        EXPECT_TRUE(create::is_unexported_kind(c.refusal));
    }
}

// A 256-colour palette over CMYK behind Flate, as a photo exported from a print workflow; the
// colours match the samples another extractor gives, converted without colour management.
TEST(ImageCopies, CorpusCmykPalette) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    const OpenDocument& doc = opened_corpus_copy_source(engine, "filters/cmyk-image.pdf");
    auto pixels = clipboard_picture(doc, 0, 0);
    ASSERT_TRUE(pixels) << pixels.error();
    ASSERT_EQ(pixels->width, 756u);
    ASSERT_EQ(pixels->height, 1008u);
    const auto at = [&](std::size_t x, std::size_t y) {
        const std::size_t i = (y * 756 + x) * 4;
        return std::vector<std::uint8_t>(pixels->pixels.begin() + i, pixels->pixels.begin() + i + 4);
    };
    EXPECT_EQ(at(0, 0), (std::vector<std::uint8_t>{90, 142, 202, 255}));
    EXPECT_EQ(at(378, 504), (std::vector<std::uint8_t>{146, 170, 183, 255}));
    EXPECT_EQ(at(755, 1007), (std::vector<std::uint8_t>{196, 206, 221, 255}));
}

TEST(ImageCopies, ArtworkSizeClaimsAndUnreadableSamples) {
    Engine engine;
    const OpenDocument& doc = opened_copy_source(engine, artwork_and_claims_page());
    EXPECT_EQ(image_bytes(doc, 0, 0).error(), "this artwork holds no picture");
    EXPECT_EQ(clipboard_picture(doc, 0, 0).error(), "this artwork holds no picture");
    EXPECT_EQ(save_image_bytes(doc, 0, 0).error(), kArtworkIsNotABitmap);

    // The picture two forms down stands for the artwork, except for saving.
    auto inner = clipboard_picture(doc, 0, 1);
    ASSERT_TRUE(inner) << inner.error();
    EXPECT_EQ(inner->pixels, (std::vector<std::uint8_t>{255, 1, 1, 255, 1, 1, 255, 255}));
    EXPECT_EQ(image_bytes(doc, 0, 1)->extension, "png");
    EXPECT_EQ(save_image_bytes(doc, 0, 1).error(), kArtworkIsNotABitmap);

    // Refused on the claim alone: the stored bytes are no JPEG at all.
    EXPECT_EQ(clipboard_picture(doc, 0, 2).error(),
              "the image is too large to copy (8001 \u00D7 8000 pixels); use Save Image As");
    // 8000 x 8000 is within the limit and goes on to the samples.
    EXPECT_EQ(clipboard_picture(doc, 0, 3).error(), "the image data is shorter than its size says");
    EXPECT_EQ(image_bytes(doc, 0, 3).error(), "the image data is shorter than its size says");
}

TEST(ImageCopies, UnparsedAndCopyRestrictedDocuments) {
    OpenDocument unparsed;
    unparsed.name = "damaged.pdf";
    EXPECT_EQ(image_bytes(unparsed, 0, 0).error(), "the document can't be read");
    EXPECT_EQ(save_image_bytes(unparsed, 0, 0).error(), "the document can't be read");
    EXPECT_EQ(clipboard_picture(unparsed, 0, 0).error(), "the document can't be read");

    testing::FixtureSpec spec;
    spec.algorithm = crypt::Algorithm::Aes256;
    spec.permissions = -3904;  // copying not allowed
    Engine engine;
    auto id = engine.open_bytes("locked.pdf", "user", testing::build_fixture(spec));
    ASSERT_TRUE(id);
    const OpenDocument& locked = *engine.find(*id);
    EXPECT_EQ(save_image_bytes(locked, 0, 0).error(),
              "the document's security settings don't allow copying text and images; open it "
              "with the owner password to make this change");
    // Copying to the clipboard asks its own permission question first, in the interface.
    EXPECT_EQ(image_bytes(locked, 0, 0).error(), "page 1 has no image 1");
}

}  // namespace
}  // namespace folionix::engine
