// The picture of a placed signature stamp, read back for the canvas's drag preview.
#include <gtest/gtest.h>

#include <string>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/edit/picture_stamp.hpp"
#include "codec/decode.hpp"
#include "codec/encode.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/change_context.hpp"
#include "engine/document/signature_drag_preview.hpp"
#include "engine/document/stamp_signature_image.hpp"
#include "engine/session/engine.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine {
namespace {

// Stamps a small generated picture on a blank page and checks what the signature readers hand
// back: the pixels and placement, nothing at all, or an error text. Each test opens the blank PDF
// in an engine, with_stamp puts the stamp on a clone of it, and opened wraps that clone so the
// readers can be called on it directly. The engine's own copy therefore never gains a comment, and
// the missing-comment case relies on that. Damaged variants are made by replacing objects inside a
// stamped clone before it is wrapped.
cos::SharedBuffer blank_page() {
    // The text has no xref table and no startxref, so opening it depends on the parser finding the
    // objects by itself.
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n"
        "trailer << /Root 1 0 R /Size 4 >>\n%%EOF\n";
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

// A picture of `width` × `height` whose left column is transparent red and the rest opaque blue.
SharedBytes picture_png(std::uint32_t width, std::uint32_t height) {
    // Four bytes a pixel, in the order red, green, blue, alpha. Widening to size_t comes first so
    // that the product is not worked out in 32 bits; 4096 × 1024 needs 16,777,216 bytes.
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows follow each other without padding: in a picture 4 wide, x = 1, y = 0 starts at
            // byte 4 and x = 0, y = 1 at byte 16.
            std::uint8_t* p = &pixels[(std::size_t{y} * width + x) * 4];
            if (x == 0) {
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 0;
            } else {
                p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
            }
        }
    }
    auto png = codec::write_png(width, height, pixels);
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
}

// Every call clones the blank document again, so stamps never pile up under one id and the new
// stamp is always comment 0 of page 0. The label decides whether the readers treat the result as a
// signature.
cos::Document with_stamp(const Engine& engine, std::uint64_t id, std::string label,
                         SharedBytes png) {
    cos::Document copy = engine.find(id)->document->clone();
    EditOp::AddStamp stamp;
    stamp.label = std::move(label);
    stamp.picture = PictureSource{"signature.png", std::move(png), 0};
    stamp.page = 0;
    // The corners span 100 by 50, the same 2:1 shape as the 4 × 2 picture most cases use.
    stamp.corner_a = {100, 100};
    stamp.corner_b = {200, 150};
    ChangeContext context;
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and this
    // function has to return a document.
    EXPECT_TRUE(apply_kind(copy, stamp, context).has_value());
    return copy;
}

// Only the document is filled in; the other members keep their defaults. It is taken by value, so
// a caller passing a named document can go on changing its own.
OpenDocument opened(cos::Document document) {
    OpenDocument open;
    open.document = std::move(document);
    return open;
}

TEST(StampSignatureImage, ThePictureOfASignatureStampComesBackWithItsAlpha) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("blank.pdf", std::nullopt, blank_page());
    ASSERT_TRUE(id.has_value());
    const cos::Document doc = with_stamp(engine, *id, "Signature", picture_png(4, 2));
    const auto image = stamp_signature_image(opened(doc), 0, 0);
    ASSERT_TRUE(image.has_value()) << image.error();
    // Two layers are checked in turn: the outer one holds an error text on failure, the inner one
    // is empty when the comment simply has no signature image.
    ASSERT_TRUE(image->has_value());
    const StampSignatureImage& picture = **image;
    EXPECT_EQ(picture.width, 4u);
    EXPECT_EQ(picture.height, 2u);
    ASSERT_EQ(picture.rgba.size(), 4u * 2 * 4);
    EXPECT_EQ(picture.rgba[3], 0);  // the transparent column
    // Bytes 4 to 7 are the second pixel of the first row, the first one outside the transparent
    // column.
    EXPECT_EQ((std::array{picture.rgba[4], picture.rgba[5], picture.rgba[6], picture.rgba[7]}),
              (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(picture.rotation, 0u);
    EXPECT_FLOAT_EQ(picture.opacity, 1.0f);
    EXPECT_LT(picture.rect[0], picture.rect[2]);
    EXPECT_LT(picture.rect[1], picture.rect[3]);
}

TEST(StampSignatureImage, OtherCommentsHaveNoneAndHugePicturesAreRefused) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("blank.pdf", std::nullopt, blank_page());
    ASSERT_TRUE(id.has_value());
    // A picture stamp that is not a signature or initials.
    const auto plain = stamp_signature_image(opened(with_stamp(engine, *id, "", picture_png(4, 2))), 0, 0);
    // An empty label makes an ordinary picture stamp, which is a success with nothing inside and
    // not an error.
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->has_value());
    // No such comment or page: the comment store's message, never a crash.
    const auto no_comment = stamp_signature_image(*engine.find(*id), 0, 0);
    ASSERT_FALSE(no_comment.has_value());
    EXPECT_EQ(no_comment.error(), "there is no comment 1 on page 1");
    // Indexes count from 0 while the messages count from 1, so page index 4 is reported as page 5.
    const auto no_page = stamp_signature_image(*engine.find(*id), 4, 0);
    ASSERT_FALSE(no_page.has_value());
    EXPECT_EQ(no_page.error(), "page 5 does not exist");
    // A stored signature of the largest kept size, 4096 × 1024, is previewed.
    const auto largest = stamp_signature_image(opened(with_stamp(engine, *id, "Signature", picture_png(4096, 1024))), 0, 0);
    ASSERT_TRUE(largest.has_value()) << largest.error();
    ASSERT_TRUE(largest->has_value());
    // 4096 × 1024 is 4,194,304 pixels and must pass, so the 4 megapixels in the message can't be
    // read as 4,000,000.
    EXPECT_EQ((*largest)->width, 4096u);
    EXPECT_EQ((*largest)->height, 1024u);
    // 4097 pixels on one side is past the preview's limit, whatever the area.
    const auto wide = stamp_signature_image(opened(with_stamp(engine, *id, "Initials", picture_png(4097, 1))), 0, 0);
    ASSERT_FALSE(wide.has_value());
    EXPECT_EQ(wide.error(),
              "This signature image is larger than 4 megapixels (or 4096 pixels per side), so it "
              "can't be previewed.");

    // A picture that states no usable size counts as too large; one that is no stream at all
    // is damaged.
    cos::Document stamped = with_stamp(engine, *id, "Signature", picture_png(4, 2));
    const auto picture_id = annot::stamp_picture(stamped, 0, 0);
    ASSERT_TRUE(picture_id && *picture_id);
    const cos::ObjectId picture = **picture_id;
    // An untouched copy of the picture object, from which each case below starts; otherwise the
    // Width removed by the first case would still be missing in the second.
    const cos::Object original = *stamped.get_object(picture.number);
    const struct {
        const char* key;
        std::optional<cos::Object> value;  // none: the entry removed
        const char* message;
    } cases[] = {
        {"Width", std::nullopt, "This signature image is larger than 4 megapixels (or 4096 pixels per side), so it can't be previewed."},
        {"Height", cos::Object(2.5), "This signature image is larger than 4 megapixels (or 4096 pixels per side), so it can't be previewed."},
        {"Width", cos::Object(std::int64_t{0}), "This signature image is larger than 4 megapixels (or 4096 pixels per side), so it can't be previewed."},
    };
    for (const auto& c : cases) {
        cos::Object changed = original;
        // This refers into `changed`, so the entry has to be edited before the object is moved
        // into the document.
        cos::Dictionary& dict = changed.as_stream()->dict;
        if (c.value) dict.set(c.key, *c.value); else dict.remove(c.key);
        // The number and generation stay the same, so the stamp's reference now leads to the
        // altered picture.
        stamped.replace_object(picture.number, picture.generation, std::move(changed));
        const auto refused = stamp_signature_image(opened(stamped), 0, 0);
        ASSERT_FALSE(refused.has_value()) << c.key;
        EXPECT_EQ(refused.error(), c.message) << c.key;
    }
    // An integer in the picture's place has no dictionary to hold a size, and must give the damage
    // message instead of the size one.
    stamped.replace_object(picture.number, picture.generation, cos::Object(std::int64_t{7}));
    const auto damaged = stamp_signature_image(opened(stamped), 0, 0);
    ASSERT_FALSE(damaged.has_value());
    EXPECT_EQ(damaged.error(), "the signature image is damaged");
}

// Sets an entry of the first comment's dictionary on page 1.
void set_comment_entry(cos::Document& document, std::string_view key, cos::Object value) {
    auto pages = annot::page_refs(document);
    // A fatal assertion here leaves only this helper; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(pages && !pages->empty());
    const cos::Array annots = annot::page_annots(document, (*pages)[0].number);
    ASSERT_FALSE(annots.empty());
    const auto ref = annots[0].as_reference();
    ASSERT_TRUE(ref.has_value());
    // The comment is copied, changed and stored back under its own reference; the document sees
    // nothing of the new entry until replace_object.
    cos::Object comment = *document.get_object(ref->number);
    comment.as_dict()->set(key, std::move(value));
    document.replace_object(ref->number, ref->generation, std::move(comment));
}

TEST(SignatureDragPreview, GivesTheStampsPictureAsAFinishedSignatureWithItsTurnAndOpacity) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("blank.pdf", std::nullopt, blank_page());
    ASSERT_TRUE(id.has_value());
    const char* too_large =
        "This signature image is larger than 4 megapixels (or 4096 pixels per side), so it can't "
        "be previewed.";

    cos::Document turned = with_stamp(engine, *id, "Initials", picture_png(4, 2));
    // A negative turn must come back as its positive equal: -90 + 360 = 270.
    set_comment_entry(turned, "FXPictureRotate", cos::Object(std::int64_t{-90}));
    set_comment_entry(turned, "CA", cos::Object(0.25));
    cos::Document see_through = with_stamp(engine, *id, "Signature", picture_png(4, 2));
    // Far above full opacity, so the preview has to hold it to 1.
    set_comment_entry(see_through, "CA", cos::Object(7.0));
    cos::Document not_a_stream = with_stamp(engine, *id, "Signature", picture_png(4, 2));
    const auto picture_id = annot::stamp_picture(not_a_stream, 0, 0);
    ASSERT_TRUE(picture_id && *picture_id);
    not_a_stream.replace_object((*picture_id)->number, (*picture_id)->generation,
                                cos::Object(std::int64_t{7}));
    OpenDocument unparsed;
    unparsed.not_editable_reason = "damaged";

    // Each row expects one of three outcomes: an error text, a success without a preview, or a
    // preview whose turn and opacity are compared. The last two columns are not looked at in the
    // first two outcomes.
    const struct {
        const char* name;
        OpenDocument document;
        std::optional<std::string> error;  // none: a preview or nothing
        bool previewed;
        std::uint32_t rotation;
        float opacity;
    } cases[] = {
        {"signature", opened(with_stamp(engine, *id, "Signature", picture_png(4, 2))), {}, true, 0, 1},
        {"turned and faint", opened(std::move(turned)), {}, true, 270, 0.25f},
        {"opacity held to 1", opened(std::move(see_through)), {}, true, 0, 1},
        {"plain picture stamp", opened(with_stamp(engine, *id, "", picture_png(4, 2))), {}, false, 0, 1},
        {"picture no stream", opened(std::move(not_a_stream)), "the signature image is damaged", false, 0, 1},
        {"4097 x 1", opened(with_stamp(engine, *id, "Signature", picture_png(4097, 1))), too_large, false, 0, 1},
        {"no parsed copy", std::move(unparsed), "the document can't be read", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto preview = signature_drag_preview(c.document, 0, 0);
        if (c.error) {
            ASSERT_FALSE(preview.has_value());
            EXPECT_EQ(preview.error(), *c.error);
            // A failed result has no value, so the checks below must not be reached.
            continue;
        }
        ASSERT_TRUE(preview.has_value()) << preview.error();
        ASSERT_EQ(preview->has_value(), c.previewed);
        if (!c.previewed) continue;
        const SignatureDragPreview& found = **preview;
        EXPECT_EQ(found.rotation, c.rotation);
        EXPECT_FLOAT_EQ(found.opacity, c.opacity);
        // The picture is the normaliser's: our own PNG, whose pixels are the stored ones.
        ASSERT_TRUE(found.image.png && found.image.rgba);
        EXPECT_EQ(found.image.width, 4u);
        EXPECT_EQ(found.image.height, 2u);
        // The preview carries its picture twice, as PNG and as raw pixels; decoding the first must
        // give exactly the second.
        const auto decoded = codec::decode_png(*found.image.png);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->pixels, *found.image.rgba);
        const std::vector<std::uint8_t>& rgba = *found.image.rgba;
        // Fatal, since the lines below index up to byte 7 and would read past the end of a shorter
        // buffer.
        ASSERT_EQ(rgba.size(), 4u * 2 * 4);
        EXPECT_EQ(rgba[3], 0);  // the transparent column
        EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin() + 4, rgba.begin() + 8)),
                  (std::vector<std::uint8_t>{0, 0, 255, 255}));
    }
}

}  // namespace
}  // namespace folionix::engine
