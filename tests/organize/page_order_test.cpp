// Moving, rotating, reversing and inserting pages of in-memory documents.
#include "organize/page_order.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/page_tree.hpp"
#include "organize/page_tree_repair.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

// A document of pages named A, B, C, ... by a /Mark entry the operations never touch.
Builder lettered(std::size_t count) {
    Builder b;
    cos::Array kids;
    for (std::size_t i = 0; i < count; ++i) {
        kids.push_back(
            b.add(cos::Dictionary{{"Type", name("Page")},
                                  {"Parent", b.tree},
                                  {"Mark", cos::Object::string(std::string(1, char('A' + i)))}}));
    }
    // The kids array needs the ids that adding the pages returns, so the root is written last.
    b.set_root(kids);
    return b;
}

// Reads the marks in the order the tree walk gives the pages. A page that has lost its mark, or
// whose mark is not a string, shows as "?", so the damage appears in the compared text.
std::string order(const cos::Document& doc) {
    std::string letters;
    const std::vector<PageEntry> pages = collect_page_ids(doc).value();
    for (const PageEntry& page : pages) {
        const cos::Dictionary dict = testing::dict_of(doc, page.id);
        const cos::Object* mark = dict.get("Mark");
        letters += mark && mark->as_string() ? mark->as_string()->bytes : "?";
    }
    return letters;
}

TEST(PageOrder, MoveAndReverseReorderAsTheBlockRulesSay) {
    struct Case {
        const char* what;
        std::size_t pages;
        std::vector<std::uint64_t> positions;
        std::uint64_t to;  // moves only
        bool reverse;
        const char* expected;
    };
    // In the first case the pages listed are C and A. The rest is B and D, and target 1 counts
    // within that rest, so the block goes before D; it keeps document order, A then C, whatever
    // the order of the list. In the sixth, places 1, 3 and 4 hold B, D, E and receive E, D, B,
    // while A, C and F stay put.
    const std::vector<Case> cases = {
        {"block goes before the target among the rest", 4, {2, 0}, 1, false, "BACD"},
        {"last page to the front", 4, {3}, 0, false, "DABC"},
        {"target past the end appends", 4, {0}, 99, false, "BCDA"},
        {"a repeated position moves once", 4, {1, 1}, 3, false, "ACDB"},
        {"nothing listed still rewrites in order", 3, {}, 0, false, "ABC"},
        {"reverse swaps among the listed places only", 6, {1, 3, 4}, 0, true, "AECDBF"},
        {"reverse of first and third", 3, {2, 0, 2}, 0, true, "CBA"},
    };
    for (const Case& c : cases) {
        Builder b = lettered(c.pages);
        auto result =
            c.reverse ? reverse_pages(b.doc, c.positions) : move_pages(b.doc, c.positions, c.to);
        ASSERT_TRUE(result) << c.what << ": " << result.error().to_string();
        EXPECT_EQ(order(b.doc), c.expected) << c.what;
    }
}

TEST(PageOrder, PositionsAreCheckedBeforeAnythingChanges) {
    Builder b = lettered(3);
    // A copy of the change set, taken after the fixture is built, since the builder's own objects
    // may already be in it.
    const auto before = b.doc.changes;
    // Positions count from 0 but messages count from 1, so position 3 is reported as page 4.
    // Position 0 is valid here, yet the call must leave no trace of having handled it.
    EXPECT_EQ(move_pages(b.doc, {0, 3}, 0).error().to_string(), "page 4 does not exist");
    EXPECT_EQ(rotate_pages(b.doc, {5}, 90).error().to_string(), "page 6 does not exist");
    EXPECT_EQ(reverse_pages(b.doc, {1}).error().to_string(), "reversing needs at least two pages");
    EXPECT_EQ(rotate_pages(b.doc, {0}, 45).error().to_string(),
              "rotation must be a multiple of 90 degrees");
    EXPECT_TRUE(testing::same_changes(b.doc.changes, before));

    Builder empty;
    // With no pages at all, even position 0 is out of range, but the error speaks of the damaged
    // tree and not of a missing page.
    empty.set_root({});
    EXPECT_EQ(move_pages(empty.doc, {0}, 0).error().to_string(),
              "the document's page tree lists no pages: the file is damaged");
}

TEST(PageOrder, RotationAddsToWhatThePageShowsAndLeavesAncestorsAlone) {
    Builder b;
    // Reserves an object number for the middle node; its real dictionary needs the ids of its kids
    // and replaces the null below.
    const cos::ObjectId middle = b.add(cos::Null{});
    const cos::ObjectId own = b.add(cos::Dictionary{{"Type", name("Page")}, {"Rotate", 0}});
    const cos::ObjectId inheriting = b.add(cos::Dictionary{{"Type", name("Page")}});
    const cos::ObjectId odd = b.add(cos::Dictionary{{"Type", name("Page")}, {"Rotate", 450.0}});
    b.doc.replace_object(
        middle.number, 0,
        cos::Dictionary{
            {"Type", name("Pages")}, {"Kids", cos::Array{own, inheriting, odd}}, {"Rotate", 90}});
    b.set_root({middle});

    // The first page's own 0 wins over the parent's 90, and 0 - 90 wraps to 270. The second
    // inherits 90 and ends at 0. The parent must keep its 90, or a change for one page would turn
    // its siblings too.
    ASSERT_TRUE(rotate_pages(b.doc, {0, 1, 2}, -90));
    EXPECT_EQ(page_rotation(b.doc, 0).value(), 270u);
    EXPECT_EQ(page_rotation(b.doc, 1).value(), 0u);
    EXPECT_EQ(page_rotation(b.doc, 2).value(), 0u);  // 450 read as 90
    EXPECT_EQ(testing::dict_of(b.doc, middle).get_integer("Rotate"), 90);

    // A page listed twice turns twice; 360 writes the current rotation explicitly.
    ASSERT_TRUE(rotate_pages(b.doc, {1, 1}, 90));
    EXPECT_EQ(page_rotation(b.doc, 1).value(), 180u);
    // 270 + 360 comes back to 270, so the page looks the same.
    ASSERT_TRUE(rotate_pages(b.doc, {0}, 360));
    EXPECT_EQ(testing::dict_of(b.doc, own).get_integer("Rotate"), 270);
}

TEST(PageOrder, RotationValuesReadAsWholeDegrees) {
    // Values are brought into 0 to 359: -90 gives 270 and 450 gives 90. A real counts if it is
    // whole, so 45.0 is read and 45.5 falls back to 0, as does a string. Reading accepts 45
    // although rotate_pages refuses it as an amount to turn by.
    const std::vector<std::pair<cos::Object, std::uint32_t>> cases = {
        {cos::Object(-90), 270u}, {cos::Object(450), 90u},         {cos::Object(45.0), 45u},
        {cos::Object(45.5), 0u},  {cos::Object::string("90"), 0u},
    };
    for (const auto& [value, expected] : cases) {
        Builder b;
        b.set_root({b.add(cos::Dictionary{{"Type", name("Page")}, {"Rotate", value}})});
        EXPECT_EQ(page_rotation(b.doc, 0).value(), expected);
    }
}

TEST(PageOrder, BlankPageIntoAnEmptyTree) {
    Builder b;
    b.set_root({});
    // Position 7 is far past the end of an empty tree; the page is appended and no range error is
    // given.
    const auto id = insert_blank_page(b.doc, 7, 612, 792);
    ASSERT_TRUE(id);
    const auto pages = collect_page_ids(b.doc).value();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].id, *id);
    const cos::Dictionary page = testing::dict_of(b.doc, *id);
    EXPECT_EQ(*page.get("MediaBox"), cos::Object(cos::Array{0, 0, 612.0, 792.0}));
    EXPECT_EQ(*page.get("Resources"), cos::Object(cos::Dictionary{}));

    // A width that is not a number and a height of zero are both refused, whatever the other side
    // is.
    EXPECT_FALSE(insert_blank_page(b.doc, 0, std::nan(""), 792));
    EXPECT_FALSE(insert_blank_page(b.doc, 0, 612, 0));
    // The box's corners in the other order still make a page of that size.
    const auto mirrored = insert_blank_page(b.doc, 0, -612, 792);
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(*testing::dict_of(b.doc, *mirrored).get("MediaBox"),
              cos::Object(cos::Array{0, 0, -612.0, 792.0}));
}

}  // namespace
}  // namespace folionix::organize

namespace folionix::organize {
namespace {

TEST(PageTreeRepair, PagesTheTreeLostComeBackInFileOrder) {
    Builder b;
    std::vector<cos::ObjectId> pages;
    for (int i = 0; i < 3; ++i)
        pages.push_back(
            b.add(cos::Dictionary{{"Type", name("Page")}, {"MediaBox", cos::Array{0, 0, 10, 10}}}));
    // The three page objects exist, but the root's empty kids list reaches none of them.
    b.set_root({});
    // New objects have no place in the file yet: they come after it, by number.
    EXPECT_EQ(repair_page_tree(b.doc).value(), 3u);
    const std::vector<PageEntry> found = collect_page_ids(b.doc).value();
    ASSERT_EQ(found.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(found[i].id, pages[i]);
    // The result is the number of pages put back, so a second run on the mended tree gives 0.
    EXPECT_EQ(repair_page_tree(b.doc).value(), 0u);

    Builder nothing;
    // Finding no page anywhere is a success with 0; only a document without a root is an error.
    nothing.set_root({});
    EXPECT_EQ(repair_page_tree(nothing.doc).value(), 0u);
    Builder no_root;
    no_root.doc.trailer.remove("Root");
    EXPECT_EQ(repair_page_tree(no_root.doc).error(), Error::no_page_tree());
}

}  // namespace
}  // namespace folionix::organize
