// The picture of grouped artwork: largest image first met, nested forms, cycles, depth, and
// the entries that never count.
#include <gtest/gtest.h>

#include "engine/document/largest_image.hpp"

namespace folionix::engine {
namespace {

using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

// Builds documents in memory from image and form streams and searches them for the largest
// picture. The helpers nest: image adds a stream, resources lists it under a name, and form wraps
// such a list in a new object that another list can refer to. The streams have no data, so the
// search can go only by their dictionaries. Each test gets its own doc, and search starts each run
// at depth 0 with an empty visited set and no best image.
class Artwork : public ::testing::Test {
  protected:
    // Takes whole objects so that a test can give a null or a real as a size; the integer overload
    // below passes through here.
    ObjectId image(Object width, Object height) {
        return doc.add_object(cos::Stream::make(
            Dictionary{{"Subtype", Object::name("Image")}, {"Width", width}, {"Height", height}},
            {}));
    }
    ObjectId image(std::int64_t width, std::int64_t height) {
        return image(Object(width), Object(height));
    }
    // The vector is the function's own copy, so its values can be moved out.
    static Dictionary resources(std::vector<std::pair<std::string, Object>> xobjects) {
        Dictionary list;
        for (auto& [name, value] : xobjects)
            list.set(name, std::move(value));
        return Dictionary{{"XObject", Object(std::move(list))}};
    }
    ObjectId form(Dictionary res) {
        return doc.add_object(cos::Stream::make(
            Dictionary{{"Subtype", Object::name("Form")}, {"Resources", Object(std::move(res))}},
            {}));
    }
    LargestImage search(const Dictionary& res) {
        cos::ObjectIdSet visited;
        LargestImage best;
        largest_image_in_resources(doc, res, 0, visited, best);
        return best;
    }

    cos::Document doc = cos::Document::new_document();
};

TEST_F(Artwork, FirstOfEqualAreasWinsAndLargerNestedImagesAreFound) {
    const ObjectId square = image(100, 100);
    const ObjectId wide = image(200, 50);
    // The first two areas tie at 100 x 100 = 200 x 50 = 10,000, so the one met first stays. 200 x
    // 51 = 10,200 is larger and wins although it lies inside a form.
    const ObjectId wider = image(200, 51);
    const ObjectId inner = form(resources({{"Im", Object(wide)}}));
    auto best = search(resources({{"A", Object(square)}, {"G", Object(inner)}}));
    ASSERT_TRUE(best);
    EXPECT_EQ(best->id, square);
    EXPECT_EQ(best->area, 10'000u);

    const ObjectId inner2 = form(resources({{"Im", Object(wider)}}));
    best = search(resources({{"A", Object(square)}, {"G", Object(inner2)}}));
    EXPECT_EQ(best->id, wider);
}

TEST_F(Artwork, SelfDrawingFormIsSearchedOnce) {
    const ObjectId pic = image(10, 10);
    // The number is taken before the form exists so that its resources can point back at it. The
    // picture is added first, since adding an object in between could use up the number.
    const std::uint32_t self = doc.next_free_number();
    doc.replace_object(
        self, 0,
        Object(cos::Stream::make(
            Dictionary{{"Subtype", Object::name("Form")},
                       {"Resources", Object(resources({{"Me", Object(ObjectId{self, 0})},
                                                       {"Im", Object(pic)}}))}},
            {})));
    cos::ObjectIdSet visited{ObjectId{self, 0}};  // the artwork's own form, as the caller marks it
    LargestImage best;
    // With the form already in visited, its Me entry is passed over and only Im is measured.
    largest_image_in_resources(doc, *object_resources(doc, self), 0, visited, best);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->id, pic);
}

TEST_F(Artwork, ImagesWithoutAPositiveAreaAndDirectXObjectsNeverCount) {
    // At 500 x 500 this would win if it counted, but a direct stream has no object id, and the
    // result names its image by id.
    const Object direct(cos::Stream::make(
        Dictionary{
            {"Subtype", Object::name("Image")}, {"Width", Object(500)}, {"Height", Object(500)}},
        {}));
    EXPECT_FALSE(search(resources({{"Z", Object(image(0, 100))},
                                   {"N", Object(image(100, -1))},
                                   {"W", Object(image(Object(cos::Null{}), Object(100)))},
                                   {"D", direct}})));
    // A whole real counts as an integer.
    const ObjectId real = image(Object(30.0), Object(2));
    EXPECT_EQ(search(resources({{"R", Object(real)}}))->area, 60u);
    // 2^62 x 8 is 2^65, which would wrap to 0 in 64 bits and make the largest image look empty.
    const ObjectId huge = image(std::int64_t{1} << 62, 8);
    EXPECT_EQ(search(resources({{"H", Object(huge)}}))->area, UINT64_MAX) << "saturates";
}

TEST_F(Artwork, FormsBeyondTwelveLevelsAreNotSearched) {
    // Each pass of the inner loop wraps the resources in one more form, so the picture lies 12 or
    // 13 forms down: found at 12, not at 13. The two values straddle the limit only while
    // kMaxArtworkDepth is 12, so change them together.
    for (const std::uint32_t levels : {12u, 13u}) {
        ObjectId inner = image(4, 4);
        Dictionary res = resources({{"Im", Object(inner)}});
        for (std::uint32_t i = 0; i < levels; ++i)
            res = resources({{"F", Object(form(res))}});
        EXPECT_EQ(search(res).has_value(), levels <= kMaxArtworkDepth) << levels << " levels";
    }
}

}  // namespace
}  // namespace folionix::engine
