/*
 * Checks how an image dictionary is sorted before its samples are touched: how many colour
 * components its space has, whether its Decode array changes nothing, and which family its filters
 * belong to. The tests are tables of input and expected answer, run straight against the
 * functions. An absent value or Unsupported stands for an image the optimiser does not handle.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "optimize/image_dictionary.hpp"

namespace folionix::optimize::images {
namespace {

using testing::name;

TEST(ImageDictionary, ColourClassOfTheSpacesTheOptimiserHandles) {
    testing::Builder b;
    // The bytes are no real ICC profile, so the expected classes can come from the N entry alone.
    const cos::ObjectId icc1 = b.add(testing::stream_of({{"N", 1}}, "profile"));
    const cos::ObjectId icc4 = b.add(testing::stream_of({{"N", 4}}, "profile"));
    // A colour space name held as an object of its own, to check that a reference is followed.
    const cos::ObjectId rgb_ref = b.add(name("DeviceRGB"));
    struct Case {
        cos::Object space;
        std::optional<std::uint8_t> expected;
    };
    // The last three kinds of nullopt differ: Indexed is a real space that is not handled, an
    // array holding just a reference to a device name is not read as that name, and a number is no
    // space at all.
    const std::vector<Case> cases = {
        {name("DeviceGray"), 1},
        {name("G"), 1},
        {name("RGB"), 3},
        {cos::Object(rgb_ref), 3},
        {name("DeviceCMYK"), std::nullopt},
        {cos::Array{name("ICCBased"), icc1}, 1},
        {cos::Array{name("ICCBased"), icc4}, std::nullopt},
        {cos::Array{name("ICCBased")}, std::nullopt},
        {cos::Array{name("CalRGB"), cos::Dictionary{}}, 3},
        {cos::Array{name("CalGray"), cos::Dictionary{}}, 1},
        {cos::Array{name("Indexed"), name("DeviceRGB"), 1, cos::Object::string("abcdef")},
         std::nullopt},
        {cos::Array{rgb_ref}, std::nullopt},
        {cos::Object(std::int64_t{3}), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(colour_class(b.doc, cases[i].space), cases[i].expected) << "case " << i;
    }
}

TEST(ImageDictionary, DefaultDecodeIsZeroOnePerComponent) {
    const cos::Document doc = cos::Document::new_document();
    // The array needs two numbers per component, so six for three components, and two are too few.
    // Integers and reals count alike, while [1 0] inverts the samples and is refused.
    EXPECT_TRUE(has_default_decode(doc, cos::Array{0, 1, 0, 1, 0, 1}, 3));
    EXPECT_FALSE(has_default_decode(doc, cos::Array{0, 1}, 3));
    EXPECT_TRUE(has_default_decode(doc, cos::Array{0.0, 1.0}, 1));
    EXPECT_FALSE(has_default_decode(doc, cos::Array{1, 0}, 1));
    EXPECT_FALSE(has_default_decode(doc, name("Default"), 1));
}

TEST(ImageDictionary, FilterClassReadsTheFirstFilterEntry) {
    struct Case {
        cos::Object filter;
        FilterClass expected;
    };
    // JPEG is accepted when it stands alone, as a name or as a one-entry array. Behind Flate it is
    // Unsupported, and so is a list with an entry that is no name. A reference is Unsupported too:
    // the function gets the dictionary without a document to look the object up in.
    const std::vector<Case> cases = {
        {name("Fl"), FilterClass::Lossless},
        {name("RunLengthDecode"), FilterClass::Lossless},
        {cos::Array{name("DCT")}, FilterClass::Jpeg},
        {name("DCTDecode"), FilterClass::Jpeg},
        {cos::Array{name("FlateDecode"), name("DCTDecode")}, FilterClass::Unsupported},
        {cos::Array{}, FilterClass::Lossless},
        {name("JPXDecode"), FilterClass::Unsupported},
        {cos::Array{name("AHx"), name("LZW")}, FilterClass::Lossless},
        {cos::Object(cos::ObjectId{5, 0}), FilterClass::Unsupported},
        {cos::Array{name("FlateDecode"), std::int64_t{1}}, FilterClass::Unsupported},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(filter_class(cos::Dictionary{{"Filter", cases[i].filter}}), cases[i].expected)
            << "case " << i;
    }
    // No Filter entry means plain samples, which count as Lossless just like an empty filter
    // array.
    EXPECT_EQ(filter_class(cos::Dictionary{}), FilterClass::Lossless);
}

}  // namespace
}  // namespace folionix::optimize::images
