/*
 * Builds small pages in memory, takes away the marks of one kind and compares the streams left in
 * Contents with an expected order. Marks go on through append_page_mark_stream, remove_page_marks
 * takes zero-based page indices and gives the number of marks removed, and layout_of reads the
 * order back. The Wrap streams around the page's own content show up in the layout but are not
 * part of that number.
 */
#include <gtest/gtest.h>

#include "edit/mark_removal.hpp"
#include "edit/page_mark.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::Builder;
using testing::layout_of;
using Layout = std::vector<std::string>;

// A page with content that needs a wrap, then the given marks (behind or on top) in order.
cos::ObjectId marked_page(Builder& b, const std::vector<std::pair<std::string, bool>>& marks) {
    // The fill colour is set outside any q/Q pair, so it would carry over into a stream drawn
    // later.
    const cos::ObjectId page = b.add_page_with_streams({"1 0 0 rg 0 0 10 10 re f"});
    for (const auto& [kind, behind] : marks) {
        EXPECT_TRUE(append_page_mark_stream(b.doc, page, kind, "q Q\n", behind));
    }
    return page;
}

TEST(PageMarkRemoval, TakesAWrapAwayOnlyWhenNothingOnTopStillNeedsIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> marks;
        PageMarkKind kind;
        std::uint64_t removed;
        Layout after;
    };
    // In the second case the page starts as Wrap, page, Wrap, Watermark, HeaderFooter; the header
    // still sits on top once the watermark goes, so both wraps stay and the count is 1.
    const std::vector<Case> cases = {
        {"watermark alone", {{"Watermark", false}}, PageMarkKind::Watermark, 1, {"page"}},
        {"header above the watermark",
         {{"Watermark", false}, {"HeaderFooter", false}},
         PageMarkKind::Watermark,
         1,
         {"Wrap", "page", "Wrap", "HeaderFooter"}},
        {"background under a watermark",
         {{"Background", true}, {"Watermark", false}},
         PageMarkKind::Background,
         1,
         {"Wrap", "page", "Wrap", "Watermark"}},
        {"nothing of the kind",
         {{"Watermark", false}},
         PageMarkKind::HeaderFooter,
         0,
         {"Wrap", "page", "Wrap", "Watermark"}},
        {"flattened content is never removed",
         {{"Flattened", false}, {"Watermark", false}},
         PageMarkKind::Watermark,
         1,
         {"Wrap", "page", "Wrap", "Flattened"}},
    };
    for (const Case& c : cases) {
        Builder b;
        const cos::ObjectId page = marked_page(b, c.marks);
        auto removed = remove_page_marks(b.doc, {0}, c.kind);
        ASSERT_TRUE(removed) << c.what;
        EXPECT_EQ(*removed, c.removed) << c.what;
        EXPECT_EQ(layout_of(b.doc, page), c.after) << c.what;
    }
}

TEST(PageMarkRemoval, HeaderThenWatermarkLeavesThePageAsItWas) {
    Builder b;
    const cos::ObjectId page = marked_page(b, {{"Watermark", false}, {"HeaderFooter", false}});
    // 9 is a count this page cannot give, so a failed removal shows up as a mismatch.
    ASSERT_EQ(remove_page_marks(b.doc, {0}, PageMarkKind::Watermark).value_or(9), 1u);
    ASSERT_EQ(remove_page_marks(b.doc, {0}, PageMarkKind::HeaderFooter).value_or(9), 1u);
    EXPECT_EQ(layout_of(b.doc, page), Layout{"page"});
}

TEST(PageMarkRemoval, CountsARepeatedReferenceTwiceAndPairsUnanalysableWraps) {
    Builder b;
    // One object listed twice in Contents: the count follows the references, hence 2 for a single
    // stream.
    const cos::ObjectId mark = b.add(testing::plain_stream(
        "q Q\n", cos::Dictionary{{"FXMark", cos::Object::name("Watermark")}}));
    const auto wrap = [&](std::string_view bytes) {
        return b.add(
            testing::plain_stream(bytes, cos::Dictionary{{"FXMark", cos::Object::name("Wrap")}}));
    };
    // The page's own content is damaged (a q it never closes inside a BT), so the scan gives up
    // and the wraps are paired by walking them; the short closing form still counts.
    const cos::ObjectId own = b.add(testing::plain_stream("BT q"));
    const cos::ObjectId page = b.add_page(
        {{"Contents", cos::Array{wrap("q %Folionix\n"), own, wrap("Q %Folionix\n"), mark, mark}}});
    auto removed = remove_page_marks(b.doc, {0}, PageMarkKind::Watermark);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 2u);
    EXPECT_EQ(layout_of(b.doc, page), Layout{"page"});
}

TEST(PageMarkRemoval, ChecksEveryPageBeforeChangingAny) {
    Builder b;
    const cos::ObjectId page = marked_page(b, {{"Watermark", false}});
    // Index 0 is valid and comes first, so removing page by page would already have changed it
    // when index 4 fails. The message counts from one, hence page 5.
    auto removed = remove_page_marks(b.doc, {0, 4}, PageMarkKind::Watermark);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().to_string(), "page 5 does not exist");
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(layout_of(b.doc, page), (Layout{"Wrap", "page", "Wrap", "Watermark"}));
}

}  // namespace
}  // namespace folionix::edit
