/*
 * Checks which five boxes take effect on a page once inheritance, defaults and clipping are
 * applied. Each case becomes a one-page document whose tree root supplies an A4 media box, and
 * page_boxes must return exactly the listed rectangles.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/page_boxes_list.hpp"

namespace folionix::organize::boxes {
namespace {

using testing::Builder;
using testing::name;

cos::Array box(std::initializer_list<cos::Object> numbers) {
    return cos::Array(numbers);
}

TEST(PageBoxesList, EffectiveBoxesOfEachPage) {
    const Rect letter{0, 0, 612, 792};
    const Rect a4{0, 0, 595, 842};
    struct Case {
        const char* what;
        cos::Dictionary page;
        PageBoxes expected;
    };
    // Expected boxes run media, crop, bleed, trim, art. In the last case bleed and art are absent
    // and take the crop box, while trim keeps 10 to 600 although the crop ends at 500. The
    // unreadable box has only three numbers and gives letter size, not the inherited A4.
    const std::vector<Case> cases = {
        {"inherited media box", {}, {a4, a4, a4, a4, a4}},
        {"corners put in order",
         {{"MediaBox", box({612, 792, 0, 0})}},
         {letter, letter, letter, letter, letter}},
        {"null skipped",
         {{"MediaBox", box({0, 0, 612, cos::Null{}, 792})}},
         {letter, letter, letter, letter, letter}},
        {"unreadable own box does not inherit",
         {{"MediaBox", box({0, 0, name("abc"), 10})}},
         {letter, letter, letter, letter, letter}},
        {"crop clipped to media",
         {{"MediaBox", box({0, 0, 612, 792})}, {"CropBox", box({-10, -10, 700, 900})}},
         {letter, letter, letter, letter, letter}},
        {"trim clipped to media, not crop",
         {{"MediaBox", box({0, 0, 612, 792})},
          {"CropBox", box({50, 50, 500, 700})},
          {"TrimBox", box({10, 10, 600, 780})}},
         {letter, {50, 50, 500, 700}, {50, 50, 500, 700}, {10, 10, 600, 780}, {50, 50, 500, 700}}},
    };
    for (const Case& c : cases) {
        Builder b;
        cos::Dictionary page = c.page;
        page.set("Type", name("Page"));
        const cos::ObjectId id = b.add(std::move(page));
        // The root's bleed box is a decoy: bleed is not inherited, so 1, 1, 2, 2 must appear in no
        // result.
        b.set_root(cos::Array{cos::Object(id)}, cos::Dictionary{{"MediaBox", box({0, 0, 595, 842})},
                                                                {"BleedBox", box({1, 1, 2, 2})}});
        const auto list = page_boxes(b.doc);
        ASSERT_TRUE(list) << c.what;
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->front(), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace folionix::organize::boxes
