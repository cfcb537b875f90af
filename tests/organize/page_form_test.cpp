// A page of another document as a form XObject: box, turn, content and resources.
#include "organize/page_form.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

// The matrix must move the turned box to the origin. With crop box 10 20 310 420 and a turn of 90,
// a point (x, y) goes to (y - 20, 310 - x), so (10, 20) lands on (0, 300) and (310, 420) on (400,
// 0): a size of 400 by 300.
TEST(PageForm, BoxAndRotationGiveTheMatrixAndSize) {
    struct Case {
        cos::Dictionary page;
        cos::Array matrix;
        double width, height;
    };
    // Without any box the size is 612 by 792. Box corners may come in any order, 450 counts as 90,
    // -90 as 270, and a turn of 90.5 as none.
    const std::vector<Case> cases = {
        {{}, {1.0, 0.0, 0.0, 1.0, -0.0, -0.0}, 612, 792},
        {{{"CropBox", cos::Array{10, 20, 310, 420}}, {"Rotate", 90}},
         {0.0, -1.0, 1.0, 0.0, -20.0, 310.0},
         400,
         300},
        {{{"MediaBox", cos::Array{300, 400, 0, 0}}, {"Rotate", -90}},
         {0.0, 1.0, -1.0, 0.0, 400.0, -0.0},
         400,
         300},
        {{{"MediaBox", cos::Array{0, 0, 100, 50}}, {"Rotate", 450}},
         {0.0, -1.0, 1.0, 0.0, -0.0, 100.0},
         50,
         100},
        // A crop box that is not four numbers gives way to the media box.
        {{{"CropBox", cos::Array{0, 0, 10}}, {"MediaBox", cos::Array{0, 0, 200, 100}}},
         {1.0, 0.0, 0.0, 1.0, -0.0, -0.0},
         200,
         100},
        {{{"MediaBox", cos::Array{0, 0, 100, 50}}, {"Rotate", 90.5}},
         {1.0, 0.0, 0.0, 1.0, -0.0, -0.0},
         100,
         50},
    };
    for (const Case& c : cases) {
        // A new source and target for each case, so page index 0 is always the page under test.
        Builder source;
        cos::Dictionary page = c.page;
        page.set("Type", name("Page"));
        source.set_root({source.add(page)});
        Builder target;
        auto form = page_as_form_xobject(target.doc, source.shared(), 0);
        ASSERT_TRUE(form) << form.error().to_string();
        EXPECT_EQ(form->width, c.width);
        EXPECT_EQ(form->height, c.height);
        const cos::Dictionary dict = testing::dict_of(target.doc, form->form);
        EXPECT_EQ(*dict.get("Matrix"), cos::Object(c.matrix));
    }
}

TEST(PageForm, ContentStreamsJoinAndInheritedResourcesAreCopied) {
    Builder source;
    const cos::ObjectId font =
        source.add(cos::Dictionary{{"Type", name("Font")}, {"BaseFont", name("Helvetica")}});
    // The 5 in the array is not a stream and must be passed over without an error.
    const cos::ObjectId page = source.add(
        cos::Dictionary{{"Type", name("Page")},
                        {"Contents", cos::Array{source.add(testing::content_stream("q")),
                                                source.add(testing::content_stream("Q")), 5}}});
    // The resources sit on the tree node, so the form gets them only if inheritance is followed.
    source.set_root(
        {page},
        cos::Dictionary{{"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", font}}}}}});
    Builder target;
    auto form = page_as_form_xobject(target.doc, source.shared(), 0);
    ASSERT_TRUE(form);
    const cos::SharedObject stream = target.doc.get_object(form->form.number);
    const auto data = stream->as_stream()->decode_strict();
    ASSERT_TRUE(data);
    // Each part ends with a line break, which keeps the last operator of one stream from running
    // into the first of the next.
    EXPECT_EQ(std::string(data->begin(), data->end()), "q\nQ\n");
    const cos::Dictionary& resources = *stream->as_stream()->dict.get("Resources")->as_dict();
    const cos::ObjectId copied = *resources.get("Font")->as_dict()->get("F1")->as_reference();
    EXPECT_EQ(testing::dict_of(target.doc, copied).get_name("BaseFont"), "Helvetica");

    // The index counts from 0 but the message from 1, so index 1 is reported as page 2.
    EXPECT_EQ(page_as_form_xobject(target.doc, source.shared(), 1).error().to_string(),
              "page 2 does not exist");
}

}  // namespace
}  // namespace folionix::organize
