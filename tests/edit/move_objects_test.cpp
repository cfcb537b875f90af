// Group moves of images and added items: the moved objects are drawn shifted by exactly the
// offset, everything else stays pixel-identical, and a refused move changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "corpus_tools.hpp"
#include "edit/objects/added_items.hpp"
#include "edit/objects/added_placements.hpp"
#include "edit/objects/move_added_items.hpp"
#include "edit/objects/move_objects.hpp"
#include "edit/objects/page_objects.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "geom/rect.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::Builder;

// A 300 x 300 page with a blue square of its own, a 2 x 2 image at (40, 40)-(100, 100) and a
// filled picture item at (180, 180)-(220, 220).
struct GroupPage {
    Builder b;
    GroupPage() {
        cos::Dictionary dict{{"Subtype", cos::Object::name("Image")},
                             {"Width", 2},
                             {"Height", 2},
                             {"ColorSpace", cos::Object::name("DeviceRGB")},
                             {"BitsPerComponent", 8}};
        const cos::ObjectId image = b.add(cos::Stream::make(
            std::move(dict), cos::Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0}));
        b.add_page({{"MediaBox", cos::Array{0, 0, 300, 300}},
                    {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Im1", image}}}}},
                    {"Contents", b.add(testing::plain_stream(
                                     "0 0 1 rg 150 20 40 40 re f q 60 0 0 60 40 40 cm /Im1 Do Q"))}});
        AddedPicture picture;
        picture.image = image;
        picture.x0 = 180, picture.y0 = 180, picture.x1 = 220, picture.y1 = 220;
        EXPECT_TRUE(add_item(b.doc, 0, picture));
    }
};

testing::Picture drawn(const cos::Document& doc) {
    const testing::TempFile pdf(testing::saved(doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
    auto pages = testing::render_pages(pdf, 1, 72);
    return pages.empty() ? testing::Picture{} : pages[0];
}

bool inside(int x, int y, int height, const geom::Rect& r) {
    const double py = height - y - 0.5, px = x + 0.5;
    return px >= r.x0 && px <= r.x1 && py >= r.y0 && py <= r.y1;
}

TEST(MoveObjects, MovedObjectsShiftAndTheRestStays) {
    if (!testing::have_tools())
        GTEST_SKIP() << "reference tools not installed";
    GroupPage before_page, after_page;
    const int dx = 50, dy = 30;
    ASSERT_TRUE(move_objects(after_page.b.doc, 0,
                             {{0, ObjectKind::Drawing}, {0, ObjectKind::AddedItem}}, dx, dy));
    const testing::Picture before = drawn(before_page.b.doc);
    const testing::Picture after = drawn(after_page.b.doc);
    ASSERT_GT(before.width, 0);
    ASSERT_EQ(before.width, after.width);
    const geom::Rect moved[] = {{40, 40, 100, 100}, {180, 180, 220, 220}};
    std::size_t shifted_checked = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            bool touched = false;
            for (const geom::Rect& r : moved) {
                // One point around each rectangle for the anti-aliased edges.
                const geom::Rect from{r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1};
                const geom::Rect to{from.x0 + dx, from.y0 + dy, from.x1 + dx, from.y1 + dy};
                touched = touched || inside(x, y, before.height, from) ||
                          inside(x, y, before.height, to);
                // Inside a moved object, the new drawing is the old one shifted.
                const geom::Rect core{r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1};
                if (inside(x, y, before.height, core)) {
                    ASSERT_EQ(std::memcmp(before.at(x, y), after.at(x + dx, y - dy), 3), 0)
                        << x << "," << y;
                    ++shifted_checked;
                }
            }
            if (!touched) {
                ASSERT_EQ(std::memcmp(before.at(x, y), after.at(x, y), 3), 0) << x << "," << y;
            }
        }
    }
    EXPECT_GT(shifted_checked, 1000u);
}

TEST(MoveObjects, RefusalsChangeNothing) {
    GroupPage page;
    const cos::Bytes before = testing::saved(page.b.doc);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<ObjectRef> objects;
        double dx, dy;
        std::string_view message;
    } cases[] = {
        {{}, 5, 5, "select between 1 and 1000 objects to move"},
        {std::vector<ObjectRef>(1001, ObjectRef{0, ObjectKind::Drawing}), 5, 5,
         "select between 1 and 1000 objects to move"},
        {{{0, ObjectKind::Drawing}}, 0, -0.0, "the move must be finite and non-zero"},
        {{{0, ObjectKind::Drawing}}, inf, 0, "the move must be finite and non-zero"},
        {{{0, ObjectKind::Drawing}}, 2e9, 0, "the move must be finite and non-zero"},
        {{{0, ObjectKind::Drawing}, {0, ObjectKind::Drawing}}, 5, 5,
         "an object was selected more than once"},
        {{{1, ObjectKind::Drawing}}, 5, 5,
         "a selected object no longer exists; select the objects again"},
        {{{1, ObjectKind::AddedItem}}, 5, 5,
         "a selected object no longer exists; select the objects again"},
        {{{0, ObjectKind::Drawing}}, 1e9, 0, "the object move is too large"},
    };
    for (const Case& c : cases) {
        auto moved = move_objects(page.b.doc, 0, c.objects, c.dx, c.dy);
        ASSERT_FALSE(moved) << c.message;
        EXPECT_EQ(moved.error().to_string(), c.message);
        EXPECT_EQ(testing::saved(page.b.doc), before);
    }
}

// A move of pictures alone still prepares the page's text, as every group move does: the wide
// gap inside the TJ is split, so a second preparation finds nothing left to do.
TEST(MoveObjects, AMoveOfImagesAlonePreparesThePagesText) {
    GroupPage page;
    cos::Document& doc = page.b.doc;
    const cos::ObjectId page_id = *page.b.kids[0].as_reference();
    cos::Dictionary dict = testing::dict_of(doc, page_id);
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    resources.set("Font", cos::Dictionary{{"F1", cos::Dictionary{
                                                     {"Type", cos::Object::name("Font")},
                                                     {"Subtype", cos::Object::name("Type1")},
                                                     {"BaseFont", cos::Object::name("Helvetica")}}}});
    dict.set("Resources", resources);
    cos::Array contents{page.b.add(
        testing::plain_stream("BT /F1 10 Tf 1 0 0 1 10 250 Tm [(A) -4000 (B)] TJ ET"))};
    for (const cos::Object& element : testing::contents_of(doc, page_id))
        contents.push_back(element);
    dict.set("Contents", contents);
    doc.replace_object(page_id.number, page_id.generation, dict);

    ASSERT_TRUE(move_objects(doc, 0, {{0, ObjectKind::Drawing}}, 10, 0));
    const Result<bool> prepared_again = prepare_page_text(doc, 0);
    ASSERT_TRUE(prepared_again);
    EXPECT_FALSE(*prepared_again) << "the text was left unprepared";
    const testing::TempFile pdf(testing::saved(doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
}

// An added item moves by its placing cm alone: the first move records the cm it had, and later
// moves shift its Rect again in that same space, where the item's description reads it.
TEST(MoveObjects, AddedItemsMoveInPlaceFromTheirFirstPlacement) {
    GroupPage page;
    cos::Document& doc = page.b.doc;
    const auto before = find_added_placements(doc, 0);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->placements.size(), 1u);
    const AddedPlacement first = before->placements[0];

    for (const auto& [dx, dy, total_x, total_y] :
         {std::array{10.0, 4.0, 10.0, 4.0}, std::array{5.0, -2.0, 15.0, 2.0}}) {
        ASSERT_TRUE(move_objects(doc, 0, {{0, ObjectKind::AddedItem}}, dx, dy));
        const auto after = find_added_placements(doc, 0);
        ASSERT_TRUE(after);
        ASSERT_EQ(after->placements.size(), 1u);
        const AddedPlacement& moved = after->placements[0];
        EXPECT_EQ(moved.origin, first.cm);
        EXPECT_DOUBLE_EQ(moved.cm.e, first.cm.e + total_x);
        EXPECT_DOUBLE_EQ(moved.cm.f, first.cm.f + total_y);
        EXPECT_DOUBLE_EQ(moved.bounds.x0, first.bounds.x0 + total_x);
        EXPECT_DOUBLE_EQ(moved.bounds.y1, first.bounds.y1 + total_y);
        const std::vector<AddedItemEntry> items = list_added_items(doc);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_DOUBLE_EQ(std::get<AddedPicture>(items[0].item).x0, 180 + total_x);
    }
    // An item past the list is refused.
    EXPECT_EQ(move_added_items(doc, 0, {1}, 1, 1).error().to_string(),
              "a selected added item no longer exists");
}

// On a page turned a quarter the item sits in the turned display space; the group move's offset
// is in page space all the same, and the listed rectangle follows it exactly.
TEST(MoveObjects, AddedItemsOnATurnedPageMoveByThePageSpaceOffset) {
    Builder b;
    b.add_page({{"MediaBox", cos::Array{0, 0, 300, 200}}, {"Rotate", 90}});
    AddedText box;
    box.text = "Moved";
    box.x0 = 20, box.y0 = 150, box.x1 = 120, box.y1 = 120;
    ASSERT_TRUE(add_item(b.doc, 0, box));
    const auto listed = [&] { return list_page_objects(b.doc, 0).value().at(0).rect; };
    const std::array<double, 4> before = listed();
    ASSERT_TRUE(move_objects(b.doc, 0, {{0, ObjectKind::AddedItem}}, 10, 4));
    const std::array<double, 4> after = listed();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(after[i], before[i] + (i % 2 == 0 ? 10 : 4), 1e-9) << i;
}

}  // namespace
}  // namespace folionix::edit
