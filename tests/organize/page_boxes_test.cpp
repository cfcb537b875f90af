// Reading box rectangles and setting or removing the five page boxes.
#include "organize/page_box_edit.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "fixtures.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::boxes {
namespace {

using testing::Builder;
using testing::name;

TEST(PageBoxes, ReadRectTakesExactlyFourFiniteNumbers) {
    Builder b;
    const cos::ObjectId indirect = b.add(792);
    const double inf = std::numeric_limits<double>::infinity();
    // Elements that are not numbers are skipped before counting, so five elements with one name
    // among them still make a rectangle, while five numbers do not. Corners given in reverse are
    // put in order, a reference is followed to its number, and an infinite value rejects the whole
    // box.
    const std::vector<std::pair<cos::Array, std::optional<Rect>>> cases = {
        {{612, 792, 0, 0}, Rect{0, 0, 612, 792}},
        {{0, 0, 612}, std::nullopt},
        {{0, 0, 612, 792, 1}, std::nullopt},
        {{0, name("x"), 0, 612, 792}, Rect{0, 0, 612, 792}},
        {{0, 0, 612, indirect}, Rect{0, 0, 612, 792}},
        {{0, 0, 612, inf}, std::nullopt},
    };
    for (const auto& [array, expected] : cases) {
        const cos::Object value(array);
        EXPECT_EQ(read_rect(&value, b.doc), expected);
    }
    // A null pointer stands for an absent key and gives no rectangle.
    EXPECT_EQ(read_rect(nullptr, b.doc), std::nullopt);
}

// One edit of one box on a single page, with either the stored result or the error text expected.
struct BoxCase {
    const char* what;
    BoxKind kind;
    BoxChange change;
    std::optional<cos::Array> written;  // none: the key is absent afterwards
    const char* error;                  // or the refusal
};

TEST(PageBoxes, SetClipsMarginsMeasureFromTheMediaBoxAndTinyBoxesFail) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Margins run left, bottom, right, top: 10, 20, 30, 40 on a 612 by 792 page leaves 10, 20, 612
    // - 30 = 582, 792 - 40 = 752. Clipping comes before the size check, so a box wholly outside
    // the page is refused as too small. One point is still allowed, 0.5 is not, and side margins
    // of 306 each leave no width.
    const std::vector<BoxCase> cases = {
        {"crop clipped to media", BoxKind::CropBox, SetBox{{0, 0, 2000, 2000}},
         cos::Array{0.0, 0.0, 612.0, 792.0}, nullptr},
        {"media not clipped", BoxKind::MediaBox, SetBox{{2000, 2000, 0, 0}},
         cos::Array{0.0, 0.0, 2000.0, 2000.0}, nullptr},
        {"margins", BoxKind::TrimBox, BoxMargins{10, 20, 30, 40},
         cos::Array{10.0, 20.0, 582.0, 752.0}, nullptr},
        {"width of exactly 1", BoxKind::ArtBox, SetBox{{5, 5, 6, 100}},
         cos::Array{5.0, 5.0, 6.0, 100.0}, nullptr},
        {"width of 0.5", BoxKind::CropBox, SetBox{{5, 5, 5.5, 100}}, std::nullopt,
         "page 1 would be smaller than a point"},
        {"outside the media box", BoxKind::BleedBox, SetBox{{700, 800, 900, 900}}, std::nullopt,
         "page 1 would be smaller than a point"},
        {"margins eat the page", BoxKind::CropBox, BoxMargins{306, 0, 306, 0}, std::nullopt,
         "page 1 would be smaller than a point"},
        {"negative margin", BoxKind::CropBox, BoxMargins{-1, 0, 0, 0}, std::nullopt,
         "margins must be zero or more"},
        {"not a number", BoxKind::CropBox, SetBox{{nan, 0, 1, 1}}, std::nullopt,
         "the rectangle is not a number"},
        {"media box removal", BoxKind::MediaBox, RemoveBox{}, std::nullopt,
         "the media box can't be removed"},
        {"trim box removal deletes", BoxKind::TrimBox, RemoveBox{}, std::nullopt, nullptr},
    };
    for (const BoxCase& c : cases) {
        Builder b;
        const cos::ObjectId page = b.add(cos::Dictionary{{"Type", name("Page")},
                                                         {"MediaBox", cos::Array{0, 0, 612, 792}},
                                                         {"TrimBox", cos::Array{1, 1, 9, 9}}});
        b.set_root({page});
        // Page indexes start at 0 while the messages count from 1, so index 0 is reported as page
        // 1.
        auto result = set_page_boxes(b.doc, {0}, c.kind, c.change);
        // Indexed by the enumerator's value, so this list has to stay in the same order as
        // BoxKind.
        const char* key = std::array{"MediaBox", "CropBox", "BleedBox", "TrimBox",
                                     "ArtBox"}[static_cast<int>(c.kind)];
        if (c.error) {
            ASSERT_FALSE(result) << c.what;
            EXPECT_EQ(result.error().to_string(), c.error) << c.what;
            // A refused change has no stored box to look at.
            continue;
        }
        ASSERT_TRUE(result) << c.what << ": " << result.error().to_string();
        const cos::Dictionary stored = testing::dict_of(b.doc, page);
        const cos::Object* written = stored.get(key);
        if (c.written) {
            ASSERT_TRUE(written) << c.what;
            EXPECT_EQ(*written, cos::Object(*c.written)) << c.what;
        } else {
            // The page starts with a trim box of its own, so its absence here shows that the key
            // was really deleted.
            EXPECT_FALSE(written) << c.what;
        }
    }
}

TEST(PageBoxes, RemovingAnInheritedCropBoxPinsTheMediaBox) {
    Builder b;
    const cos::ObjectId with_own =
        b.add(cos::Dictionary{{"Type", name("Page")}, {"CropBox", cos::Array{5, 5, 50, 50}}});
    const cos::ObjectId without = b.add(cos::Dictionary{{"Type", name("Page")}});
    // The media box sits only on the tree root, so both pages inherit it.
    b.set_root({with_own, without}, cos::Dictionary{{"MediaBox", cos::Array{0, 0, 100, 200}}});
    // An ancestor's crop box applies to the second page only after the first is written.
    ASSERT_TRUE(set_page_boxes(b.doc, {0, 1}, BoxKind::CropBox, RemoveBox{}));
    // Removing the crop box leaves the inherited media box written out as the page's crop box,
    // whereas removing a trim box just deletes the key.
    EXPECT_EQ(*testing::dict_of(b.doc, with_own).get("CropBox"),
              cos::Object(cos::Array{0.0, 0.0, 100.0, 200.0}));
    EXPECT_FALSE(testing::dict_of(b.doc, without).contains_key("CropBox"));

    // Every listed page is checked before any is written.
    const auto before = b.doc.changes;
    // The document has two pages, so index 2 does not exist. Pages 0 and 1 would be accepted on
    // their own, yet they must stay unchanged when the call fails.
    EXPECT_FALSE(set_page_boxes(b.doc, {0, 1, 2}, BoxKind::CropBox, SetBox{{0, 0, 10, 10}}));
    EXPECT_TRUE(testing::same_changes(b.doc.changes, before));
    // With no pages listed the call succeeds even with a margin of -5, which is refused as soon as
    // a page is named.
    EXPECT_TRUE(set_page_boxes(b.doc, {}, BoxKind::CropBox, BoxMargins{-5, 0, 0, 0}));
}

}  // namespace
}  // namespace folionix::organize::boxes
