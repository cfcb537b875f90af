// The shaped-text fonts of added items: found in an item's content and dropped from a page's
// fonts without touching a font dictionary other pages share.
#include <gtest/gtest.h>

#include "edit/objects/private_fonts.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

// Of the four fonts the content selects, only FXAr and FXAr3_2 are expected back: /FXA lacks the
// "r" and /F1 is an ordinary page font, so a match on "FXA" alone would take too much.
TEST(PrivateFonts, NamesComeFromTheItemsContent) {
    testing::Builder b;
    const cos::ObjectId stream =
        b.add(testing::plain_stream("q BT /FXAr 12 Tf /FXA 1 Tf /FXAr3_2 9 Tf /F1 8 Tf ET Q"));
    const cos::ObjectId not_stream = b.add(cos::Dictionary{});
    EXPECT_EQ(added_item_resource_names(b.doc, stream.number),
              (std::vector<std::string>{"FXAr", "FXAr3_2"}));
    // An object that is no stream, or a number the document doesn't hold, gives an empty list.
    EXPECT_TRUE(added_item_resource_names(b.doc, not_stream.number).empty());
    EXPECT_TRUE(added_item_resource_names(b.doc, 999).empty());
}

TEST(PrivateFonts, RemovalGivesThePageItsOwnCopy) {
    testing::Builder b;
    const cos::ObjectId shared = b.add(cos::Dictionary{
        {"FXAr1", cos::Dictionary{}}, {"FXAr1_2", cos::Dictionary{}}, {"F1", cos::Dictionary{}}});
    cos::Dictionary resources{{"Font", shared}};
    remove_font_resources(b.doc, resources, {"FXAr1", "FXAr1_2"});
    const cos::Object* fonts = resources.get("Font");
    ASSERT_TRUE(fonts && fonts->as_dict());
    EXPECT_EQ(fonts->as_dict()->size(), 1u);
    EXPECT_TRUE(fonts->as_dict()->get("F1"));
    // The shared dictionary still has its three entries while the page's has one, so other pages
    // keep their fonts.
    EXPECT_EQ(testing::dict_of(b.doc, shared).size(), 3u);

    // With no names to remove, the page keeps its reference and no copy is made.
    cos::Dictionary untouched{{"Font", shared}};
    remove_font_resources(b.doc, untouched, {});
    EXPECT_EQ(untouched.get("Font")->as_reference(), shared);
}

}  // namespace
}  // namespace folionix::edit
