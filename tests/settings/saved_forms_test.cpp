/*
 * Checks the readers and writers for single saved values: JSON numbers and text, Base64,
 * enumerations, signatures, sign graphics, reading colours and custom stamps. Most tests parse a
 * literal with J, pass it to a reader and compare either the value or the exact error text. Round
 * trips then send the value back through the matching writer. Pictures travel as Base64 strings
 * inside JSON, so the signature, graphic and stamp tests also rest on the Base64 rules checked
 * here. Single-value readers report an error, whereas the stamp list reader drops bad elements and
 * goes on.
 */
#include "base/base64.hpp"
#include "settings/custom_stamp.hpp"
#include "settings/enum_values.hpp"
#include "settings/reading_params.hpp"
#include "settings/signature_forms.hpp"
#include "signature_image/codec.hpp"

#include <gtest/gtest.h>

using namespace folionix::settings;
using folionix::base::base64_decode;
using folionix::base::base64_encode;

namespace {

// Dereferences the parse result unchecked, so it suits only valid JSON. Tests of refused text call
// parse_json themselves.
Json J(std::string_view text) { return *parse_json(text); }

std::string small_png_base64() {
    folionix::signature_image::Rgba img;
    img.width = 3;
    img.height = 2;
    // Four bytes for each of the 3 x 2 pixels make 24. A changed width or height needs a new count
    // here.
    img.pixels.assign(24, 255);
    auto png = folionix::signature_image::encode_png(img);
    return base64_encode(*png);
}

}  // namespace

TEST(JsonText, NumbersKeepTheirShortestFormWithAPoint) {
    EXPECT_EQ(format_double(12), "12.0");
    // The float nearest 0.6 is widened to double first, so the shortest text that restores that
    // double has many more digits than 0.6.
    EXPECT_EQ(format_double(static_cast<float>(0.6)), "0.6000000238418579");
    EXPECT_EQ(format_double(0.1), "0.1");
    // Exponent forms get neither a plus sign nor an added point, unlike 12, which becomes 12.0.
    EXPECT_EQ(format_double(1e21), "1e21");
    EXPECT_EQ(format_double(1.5e-7), "1.5e-7");
    EXPECT_EQ(format_double(0.0001), "0.0001");
    EXPECT_EQ(format_double(-2.5), "-2.5");
    // Members come out sorted by key, and the integer 1 stays distinct from 2.0, which keeps its
    // point.
    EXPECT_EQ(to_compact_text(J(R"({"b": [1, 2.0, null], "a": "x\n"})")),
              R"({"a":"x\n","b":[1,2.0,null]})");
}

TEST(JsonText, ParserRefusesDeepNestingAndTrailingText) {
    // 128 nested arrays are the deepest accepted; one more level is refused even though the
    // brackets balance.
    EXPECT_TRUE(parse_json(std::string(128, '[') + std::string(128, ']')));
    EXPECT_FALSE(parse_json(std::string(129, '[') + std::string(129, ']')));
    EXPECT_FALSE(parse_json("{} x"));
    EXPECT_FALSE(parse_json("{"));
    EXPECT_TRUE(parse_json(" {} \r\n\t"));
    EXPECT_EQ(J(R"({"a":1,"a":2})")["a"], 2);  // the last of a repeated key wins
}

TEST(Base64, RoundTripsAndRefusesMalformedText) {
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 250, 251};
    // Lengths 0 to 5 cover the empty input and each remainder of three twice, so texts with no,
    // one and two padding signs are all decoded.
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        std::span<const std::uint8_t> part(bytes.data(), n);
        auto text = base64_encode(part);
        auto back = base64_decode(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, std::vector<std::uint8_t>(part.begin(), part.end()));
    }
    EXPECT_EQ(base64_encode(std::vector<std::uint8_t>{'f', 'o'}), "Zm8=");
    // These cover missing padding, line breaks, padding in the wrong place and a character outside
    // the alphabet. Nothing is skipped or repaired, not even a newline at the end.
    for (const char* bad : {"Zm8", "Zm8=\n", "Zm\n8=", "Z===", "Zm=8", "Zm8*", "=m8="}) {
        EXPECT_FALSE(base64_decode(bad)) << bad;
    }
    // Left-over bits after the last byte are ignored, as other tools write them.
    EXPECT_EQ(base64_decode("Zm9="), (std::vector<std::uint8_t>{'f', 'o'}));
    // 'h' has the value 33, binary 100001. Its top two bits complete 'f' and the remaining 0001 is
    // discarded.
    EXPECT_EQ(base64_decode("Zh=="), (std::vector<std::uint8_t>{'f'}));
}

TEST(Enumerations, ReadStringOrOneMemberObjectExactly) {
    EXPECT_EQ(*enum_from_value<ThemePreference>(J(R"({"Light": null})")), ThemePreference::Light);
    EXPECT_EQ(*enum_from_value<ThemePreference>(J(R"("Dark")")), ThemePreference::Dark);
    // A variant without data may be a bare string or an object with exactly one member whose value
    // is null. Names match by case, and the error texts are compared word for word.
    const std::pair<const char*, const char*> failures[] = {
        {R"({"Light": 0})", "invalid type: integer `0`, expected unit variant"},
        {"{}", "invalid value: map, expected map with a single key"},
        {R"({"Light": null, "Dark": null})", "invalid value: map, expected map with a single key"},
        {R"("light")", "unknown variant `light`, expected one of `System`, `Light`, `Dark`"},
        {"1", "invalid type: integer `1`, expected string or map"},
    };
    for (const auto& [text, message] : failures) {
        auto r = enum_from_value<ThemePreference>(J(text));
        // Stops the test if the read succeeded, because error() below is meaningful only for a
        // failed result.
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error().to_string(), message);
    }
    EXPECT_EQ(enum_to_value(SidePanel::Compare), "Compare");
}

TEST(SavedSignature, ReadsEachVariantAndRefusesBadForms) {
    auto typed = saved_signature_from_value(J(R"({"Typed": "Ann"})"));
    ASSERT_TRUE(typed);
    EXPECT_EQ(std::get<Typed>(*typed).text, "Ann");
    EXPECT_TRUE(std::get<Drawn>(*saved_signature_from_value(J(R"({"Drawn": []})"))).strokes.empty());
    auto two = saved_signature_from_value(J(R"({"Drawn": [[[1, 2]], []]})"));
    ASSERT_TRUE(two);
    // The second stroke has no points and is kept as an empty stroke, not dropped.
    EXPECT_EQ(std::get<Drawn>(*two).strokes, (Strokes{{{1.f, 2.f}}, {}}));
    // Points need exactly two numbers, and too many gives a different message from too few. For
    // images the Base64 is checked before the format: Zm8 fails on padding, while the next text
    // decodes and is then refused as a picture.
    const std::pair<const char*, const char*> failures[] = {
        {R"("Typed")", "invalid type: unit variant, expected newtype variant"},
        {R"({"Drawn": [[[1, 2, 3]]]})", "invalid length 3, expected fewer elements in array"},
        {R"({"Drawn": [[[1]]]})", "invalid length 1, expected an array of length 2"},
        {R"({"Drawn": [[[1, null]]]})", "invalid type: null, expected f32"},
        {R"({"Typed": 5})", "invalid type: integer `5`, expected a string"},
        {R"({"Image": "Zm8"})", "Invalid padding"},
        {R"({"Image": "R0lGODlh"})", "Choose a PNG or JPEG image."},
        {R"({"Pen": 1})", "unknown variant `Pen`, expected one of `Drawn`, `Typed`, `Image`"},
    };
    for (const auto& [text, message] : failures) {
        auto r = saved_signature_from_value(J(text));
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error().to_string(), message) << text;
    }
}

TEST(SavedSignature, PicturesRoundTripAndOversizedTextIsNotDecoded) {
    Json value = Json::object();
    value["Image"] = small_png_base64();
    auto sig = saved_signature_from_value(value);
    ASSERT_TRUE(sig) << sig.error().to_string();
    EXPECT_EQ(std::get<Image>(*sig).picture.width, 3u);
    auto back = saved_signature_from_value(saved_signature_to_value(*sig));
    ASSERT_TRUE(back);
    EXPECT_TRUE(same_signature(*sig, *back));

    // Not valid Base64 either, so the texts tell which check ran first.
    EXPECT_EQ(signature_image_from_value(std::string(kMaxPictureBase64 + 1, '!')).error().to_string(),
              "signature image exceeds 4 MiB");
    // Text of exactly the maximum length passes the size check and fails later, so the limit is
    // inclusive.
    EXPECT_NE(signature_image_from_value(std::string(kMaxPictureBase64, '!')).error().to_string(),
              "signature image exceeds 4 MiB");
}

TEST(SignGraphic, ReadsNamesAndPictures) {
    EXPECT_EQ(sign_graphic_from_value(J(R"("Name")"))->kind, SignGraphic::Kind::Name);
    EXPECT_EQ(sign_graphic_from_value(J(R"({"FillSign": null})"))->kind, SignGraphic::Kind::FillSign);
    // Image needs its picture, so the bare name is refused, unlike Name, which carries no data.
    EXPECT_FALSE(sign_graphic_from_value(J(R"("Image")")));
    Json value = Json::object();
    value["Image"] = small_png_base64();
    auto g = sign_graphic_from_value(value);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->kind, SignGraphic::Kind::Image);
    // Writing must reproduce the stored Base64 exactly, not just an equal-looking picture.
    EXPECT_EQ(sign_graphic_to_value(*g), value);
}

TEST(ReadingColors, ObjectAndArrayFormsAndColourChecks) {
    // The unknown member x is ignored on reading and is absent from the text written back.
    auto p = reading_params_from_value(J(
        R"({"text": [0, 0, 0], "background": [255, 255, 255], "only_black": false, "line_art": true, "x": 1})"));
    ASSERT_TRUE(p);
    EXPECT_EQ(to_compact_text(reading_params_to_value(*p)),
              R"({"background":[255,255,255],"line_art":true,"only_black":false,"text":[0,0,0]})");
    // The array form goes by position: text, background, only_black, line_art. That differs from
    // the sorted order of the written object.
    EXPECT_EQ(*reading_params_from_value(J("[[0, 0, 0], [255, 255, 255], false, true]")), *p);
    const std::pair<const char*, const char*> failures[] = {
        {"[0, 0, 256]", "invalid value: integer `256`, expected u8"},
        {"[0, 0]", "invalid length 2, expected an array of length 3"},
        {"[0, 0, 0, 0]", "invalid length 4, expected fewer elements in array"},
        {"[0, 0, 0.0]", "invalid type: floating point `0.0`, expected u8"},
    };
    for (const auto& [color, message] : failures) {
        auto r = reading_params_from_value(
            J(fmt::format(R"({{"text": {}, "background": [1,1,1], "only_black": false, "line_art": true}})", color)));
        ASSERT_FALSE(r) << color;
        EXPECT_EQ(r.error().to_string(), message);
    }
    EXPECT_EQ(reading_params_from_value(J(R"({"text": [0,0,0]})")).error().to_string(),
              "missing field `background`");
    EXPECT_EQ(reading_params_from_value(J("[[0,0,0]]")).error().to_string(),
              "invalid length 1, expected struct ReadingParams with 4 elements");
}

TEST(CustomStamp, RequiredMembersPageAndData) {
    // No page is given, so it reads as 0. Leaving out data is an error instead, as the later case
    // shows.
    auto s = custom_stamp_from_value(J(R"({"category": "c", "name": "n", "file": "f.pdf", "data": "Zm8="})"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->page, 0u);
    EXPECT_EQ(*s->data, (std::vector<std::uint8_t>{'f', 'o'}));
    EXPECT_EQ(to_compact_text(custom_stamp_to_value(*s)),
              R"({"category":"c","data":"Zm8=","file":"f.pdf","name":"n","page":0})");
    EXPECT_EQ(custom_stamp_from_value(J(R"({"category": "c", "name": "n", "file": "f"})")).error().to_string(),
              "missing field `data`");
    // In the array form the page is the fourth element. Negative and fractional pages are refused
    // here, not turned into 0.
    EXPECT_EQ(custom_stamp_from_value(J(R"(["c", "n", "f", -1, ""])")).error().to_string(),
              "invalid value: integer `-1`, expected usize");
    EXPECT_EQ(custom_stamp_from_value(J(R"(["c", "n", "f", 2.0, ""])")).error().to_string(),
              "invalid type: floating point `2.0`, expected usize");
    // The number and the object lacking required members are dropped without failing the list,
    // leaving the stamp with page 3.
    auto list = custom_stamps_from_list(J(R"([1, ["c", "n", "f", 3, ""], {"name": "x"}])"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].page, 3u);
}

// A stored picture of up to 4 MiB is read back; one byte more and that stamp alone is dropped.
TEST(CustomStamp, PicturesOverFourMebibytesAreDroppedAndTheRestRead) {
    const auto stamp = [](std::size_t size) {
        const std::vector<std::uint8_t> bytes(size, 0x5a);
        Json s = Json::object();
        s["category"] = "c";
        // The size doubles as the name, so the assertions can tell which stamps survived.
        s["name"] = std::to_string(size);
        s["file"] = "f.png";
        s["data"] = bytes_to_base64_value(bytes);
        return s;
    };
    Json list = Json::array();
    list.push_back(stamp(4u << 20));
    // 4u << 20 is 4194304 bytes. The oversized stamp sits in the middle, so finding the one named
    // 3 after it proves that reading continued.
    list.push_back(stamp((4u << 20) + 1));
    list.push_back(stamp(3));
    const auto read = custom_stamps_from_list(list);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].data->size(), 4u << 20);
    EXPECT_EQ(read[1].name, "3");
}
