// Blanking the pixels of an image under marks: which images can be rewritten, which bits a
// covered pixel loses, and what the copy's dictionary keeps.
#include <gtest/gtest.h>

#include <string>

#include "cos/stream_data.hpp"
#include "redact/image_redaction.hpp"

namespace folionix::redact {
namespace {

using cos::Object;

cos::Dictionary image_dict(std::int64_t width, std::int64_t height,
                           Object space = Object::name("DeviceGray"),
                           Object bits = std::int64_t{8}) {
    return cos::Dictionary{{"Type", Object::name("XObject")},
                           {"Subtype", Object::name("Image")},
                           {"Width", width},
                           {"Height", height},
                           {"ColorSpace", std::move(space)},
                           {"BitsPerComponent", std::move(bits)}};
}

cos::Stream raw(cos::Dictionary dict, cos::Bytes samples) {
    return cos::Stream::make(std::move(dict), std::move(samples));
}

cos::Bytes samples_of(const ImageRewrite& rewrite) {
    const cos::Stream* stream = std::get_if<cos::Stream>(&rewrite);
    if (stream == nullptr)
        return {};
    return stream->decode(1 << 20).value_or(cos::Bytes{});
}

// The unit square drawn as a 4 x 4 box at the origin: each pixel is one unit.
const geom::Matrix kFour{4, 0, 0, 4, 0, 0};
// Covers the left half of the bottom row.
const std::vector<Area> kBottomLeft{{0.5, 0.5, 1.5, 0.8}};

TEST(RedactImage, RefusesWhatItCannotRewrite) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId icc2 =
        document.add_object(cos::Stream::make(cos::Dictionary{{"N", std::int64_t{2}}}, {}));
    struct Case {
        const char* name;
        cos::Dictionary dict;
        std::size_t bytes;
    };
    cos::Dictionary smask = image_dict(4, 4);
    smask.set("SMask", cos::ObjectId{9, 0});
    cos::Dictionary jpeg = image_dict(4, 4);
    jpeg.set("Filter", Object::name("DCTDecode"));
    cos::Dictionary no_space = image_dict(4, 4);
    no_space.remove("ColorSpace");
    const std::vector<Case> cases{
        {"soft mask", smask, 16},
        {"JPEG", jpeg, 16},
        {"3 bits", image_dict(4, 4, Object::name("DeviceGray"), std::int64_t{3}), 16},
        {"too many pixels", image_dict(8193, 8192), 16},
        {"DeviceN", image_dict(4, 4, cos::Array{Object::name("DeviceN")}), 16},
        {"ICC with 2 components", image_dict(4, 4, cos::Array{Object::name("ICCBased"), icc2}), 16},
        {"no colour space", no_space, 16},
        {"one byte short", image_dict(4, 4), 15},
    };
    for (const Case& c : cases) {
        const ImageRewrite rewrite =
            redact_image(document, raw(c.dict, cos::Bytes(c.bytes, 0xff)), kFour, kBottomLeft);
        EXPECT_TRUE(std::holds_alternative<ImageRefused>(rewrite)) << c.name;
    }
    const ImageRewrite edge = redact_image(document, raw(image_dict(4, 4), cos::Bytes(16, 0xff)),
                                           kFour, std::vector<Area>{{4, 0, 5, 4}});
    EXPECT_TRUE(std::holds_alternative<ImageUntouched>(edge)) << "a mark sharing only the edge";
}

TEST(RedactImage, CoveredPixelsLoseEveryBitAndTheRestStays) {
    const cos::Document document = cos::Document::new_document();
    // 8.0 bits per component as a Real, surplus data dropped from the copy.
    cos::Dictionary grey = image_dict(4, 4, Object::name("G"), 8.0);
    grey.set("DecodeParms", cos::Dictionary{});
    const ImageRewrite rewrite =
        redact_image(document, raw(grey, cos::Bytes(17, 0xff)), kFour, kBottomLeft);
    cos::Bytes expected(16, 0xff);
    expected[12] = expected[13] = 0;  // the bottom row is the last; columns 0 and 1 meet the mark
    EXPECT_EQ(samples_of(rewrite), expected);
    const cos::Stream* stream = std::get_if<cos::Stream>(&rewrite);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->dict.get_name("Filter"), "FlateDecode");
    EXPECT_FALSE(stream->dict.contains_key("DecodeParms"));
    EXPECT_EQ(stream->dict.get_name("ColorSpace"), "G");

    // 16-bit RGB: 48 bits per pixel.
    const ImageRewrite deep = redact_image(
        document,
        raw(image_dict(1, 1, Object::name("DeviceRGB"), std::int64_t{16}), cos::Bytes(7, 0xff)),
        kFour, kBottomLeft);
    EXPECT_EQ(samples_of(deep), cos::Bytes(6, 0));
}

TEST(RedactImage, ImageMasksLeaveCoveredPixelsUnpainted) {
    const cos::Document document = cos::Document::new_document();
    cos::Dictionary mask{{"Subtype", Object::name("Image")},
                         {"Width", std::int64_t{4}},
                         {"Height", std::int64_t{4}},
                         {"ImageMask", true}};
    // Rows of 4 bits in one byte each; the bottom row's first two pixels are covered.
    EXPECT_EQ(
        samples_of(redact_image(document, raw(mask, cos::Bytes(4, 0x00)), kFour, kBottomLeft)),
        (cos::Bytes{0x00, 0x00, 0x00, 0xc0}));
    mask.set("Decode", cos::Array{std::int64_t{1}, std::int64_t{0}});
    EXPECT_EQ(
        samples_of(redact_image(document, raw(mask, cos::Bytes(4, 0xff)), kFour, kBottomLeft)),
        (cos::Bytes{0xff, 0xff, 0xff, 0x3f}));
}

TEST(RedactImage, FilterChainsOfLosslessCodecsAreRead) {
    const cos::Document document = cos::Document::new_document();
    cos::Dictionary hex = image_dict(1, 1);
    hex.set("Filter", cos::Array{Object::name("AHx")});
    const std::string data = "7F>";
    const ImageRewrite rewrite =
        redact_image(document, raw(hex, cos::Bytes(data.begin(), data.end())), kFour, kBottomLeft);
    EXPECT_EQ(samples_of(rewrite), cos::Bytes{0});
}

TEST(RedactImage, FreshNamesAvoidTheResourcesAndEachOther) {
    cos::Dictionary xobjects;
    xobjects.set("FXRedacted1", cos::Object(cos::ObjectId{9, 0}));
    std::vector<std::string> issued;
    EXPECT_EQ(fresh_xobject_name(issued, xobjects), "FXRedacted2");
    EXPECT_EQ(fresh_xobject_name(issued, xobjects), "FXRedacted3");
    // A form's own resources lack the page's key, but the pass has issued the page's names.
    EXPECT_EQ(fresh_xobject_name(issued, cos::Dictionary{}), "FXRedacted4");
    EXPECT_EQ(issued, (std::vector<std::string>{"FXRedacted2", "FXRedacted3", "FXRedacted4"}));
}

}  // namespace
}  // namespace folionix::redact
