/*
 * Checks that moving a field in the tab order rearranges the page's Annots array, and that
 * set_tab_order writes or removes a page's Tabs entry. The steps of the first test build on each
 * other, since each move starts from the array the one before it left.
 */
#include <gtest/gtest.h>

#include "form_fixture.hpp"
#include "forms/values/tab_order.hpp"

namespace folionix::forms {
namespace {

using testing::FormFixture;
using testing::name;
using testing::rect;
using testing::ref;

TEST(TabOrder, MovingAFieldSwapsWidgetPositionsAndDropsTabs) {
    FormFixture f;
    const cos::ObjectId a = f.add_text_field("a", {{"Rect", rect(10, 700, 100, 720)}});
    const cos::ObjectId b = f.add_text_field("b", {{"Rect", rect(10, 600, 100, 620)}});
    const cos::ObjectId c = f.add_text_field("c", {{"Rect", rect(10, 500, 100, 520)}});
    const cos::ObjectId link = f.add(cos::Dictionary{{"Subtype", name("Link")}});
    // The link sits between the widgets to show that a move swaps the slots of two widgets and
    // leaves other annotations in place.
    const cos::ObjectId annots = f.add(cos::Array{ref(a), ref(link), ref(b), ref(c)});
    const cos::ObjectId page = f.add_page({}, {{"Annots", ref(annots)}, {"Tabs", name("R")}});
    f.set_fields({ref(a), ref(b), ref(c)});
    const auto annots_now = [&] { return f.doc.get_object(annots.number)->clone(); };

    // Already last: nothing is written, Tabs included.
    ASSERT_TRUE(move_in_tab_order(f.doc, "c", false));
    EXPECT_TRUE(f.dict(page).contains_key("Tabs"));

    ASSERT_TRUE(move_in_tab_order(f.doc, "b", true));
    EXPECT_EQ(annots_now(), cos::Object(cos::Array{ref(b), ref(link), ref(a), ref(c)}));
    EXPECT_FALSE(f.dict(page).contains_key("Tabs"));
    ASSERT_TRUE(move_in_tab_order(f.doc, "a", false));
    EXPECT_EQ(annots_now(), cos::Object(cos::Array{ref(b), ref(link), ref(c), ref(a)}));

    EXPECT_EQ(move_in_tab_order(f.doc, "zz", true).error(), FormError::no_such_field("zz"));
    const cos::ObjectId loose = f.add_text_field("loose");
    // The field has to be listed again, or the error would be that no such field exists.
    f.set_fields({ref(a), ref(b), ref(c), ref(loose)});
    EXPECT_EQ(move_in_tab_order(f.doc, "loose", true).error().to_string(),
              "loose is not on a page");
}

TEST(TabOrder, SettingModesStopsAtAMissingPage) {
    FormFixture f;
    const cos::ObjectId first = f.add_page();
    const cos::ObjectId second = f.add_page({}, {{"Tabs", name("S")}});
    // Page indexes count from 0, so this is the second page.
    ASSERT_TRUE(set_tab_order(f.doc, {1}, TabOrder::Unspecified));
    EXPECT_FALSE(f.dict(second).contains_key("Tabs"));
    // Index 7 is reported as page 8. Index 0 was handled before the failure, and its new Tabs
    // value remains.
    EXPECT_EQ(set_tab_order(f.doc, {0, 7}, TabOrder::Column).error().to_string(),
              "page 8 does not exist");
    EXPECT_EQ(*f.dict(first).get("Tabs"), name("C"));
}

}  // namespace
}  // namespace folionix::forms
