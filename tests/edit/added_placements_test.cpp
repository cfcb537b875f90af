// Locating added items in a page's content: the q and cm that open their streams, their
// description's rectangle, and the refusals for drawings the editor did not write.
#include <gtest/gtest.h>

#include "edit/objects/added_placements.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

// A page whose first stream is the page's own and whose second is an added text item.
Result<AddedPlacements> placements_for(std::string_view item_content, cos::Array rect,
                                       std::optional<cos::Array> move_origin = std::nullopt,
                                       std::string_view page_content = "q 1 0 0 1 0 0 cm Q") {
    testing::Builder b;
    cos::Dictionary added{{"Kind", cos::Object::name("Text")},
                          {"Rect", std::move(rect)},
                          {"Text", cos::Object::string("x")}};
    if (move_origin)
        added.set("MoveOrigin", *move_origin);
    const cos::ObjectId own = b.add(testing::plain_stream(page_content));
    const cos::ObjectId item = b.add(testing::plain_stream(
        item_content,
        cos::Dictionary{{"FXMark", cos::Object::name("Added")}, {"FXAdded", std::move(added)}}));
    b.add_page({{"Contents", cos::Array{own, item}}});
    return find_added_placements(b.doc, 0);
}

TEST(AddedPlacements, BoundsFollowTheCmOrTheRecordedOrigin) {
    auto placed = placements_for("q 1 0 0 1 50 80 cm BT ET Q", cos::Array{0, 0, 100, 20});
    ASSERT_TRUE(placed) << placed.error().to_string();
    ASSERT_EQ(placed->placements.size(), 1u);
    EXPECT_EQ(placed->placements[0].bounds, (geom::Rect{50, 80, 150, 100}));
    EXPECT_EQ(placed->placements[0].stream_index, 1u);
    EXPECT_EQ(placed->placements[0].cm_position, 4u);

    auto origin = placements_for("q 1 0 0 1 50 80 cm Q", cos::Array{0, 0, 100, 20},
                                 cos::Array{1, 0, 0, 1, 10, 10});
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->placements[0].bounds, (geom::Rect{10, 10, 110, 30}));

    // A cm the page's own stream leaves in force moves the item with it.
    auto shifted = placements_for("q 1 0 0 1 50 80 cm Q", cos::Array{0, 0, 100, 20}, std::nullopt,
                                  "2 0 0 2 0 0 cm");
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->placements[0].bounds, (geom::Rect{100, 160, 300, 200}));

    testing::Builder empty;
    empty.add_page_with_streams({"BT ET"});
    auto none = find_added_placements(empty.doc, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->placements.empty());
    EXPECT_TRUE(none->content.bytes.empty());
}

TEST(AddedPlacements, RefusesDrawingsItDoesNotUnderstand) {
    const std::pair<Result<AddedPlacements>, std::string> cases[] = {
        {placements_for("q 1 0 0 1 0 0 cm Q", cos::Array{100, 0, 0, 20}),
         "an added item has invalid geometry"},
        {placements_for("q 1 0 0 1 0 0 cm Q", cos::Array{0, 0, 2e9, 20}),
         "an added item has invalid geometry"},
        {placements_for("BT ET", cos::Array{0, 0, 10, 10}),
         "an added item has an unsupported placement"},
        {placements_for("q 0 0 5 5 re f Q", cos::Array{0, 0, 10, 10}),
         "an added item has an unsupported placement"},
        {placements_for("q", cos::Array{0, 0, 10, 10}), "an added item has no placement"},
    };
    for (const auto& [result, message] : cases) {
        ASSERT_FALSE(result) << message;
        EXPECT_EQ(result.error().to_string(), message);
    }
}

}  // namespace
}  // namespace folionix::edit
