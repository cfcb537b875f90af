// Selecting, deleting and lining up form fields: what edit each gesture makes.
#include <gtest/gtest.h>

#include <variant>

#include "ui/forms/field_arrange.hpp"
#include "ui/forms/field_selection.hpp"

namespace folionix::ui::forms {
namespace {

using Box = std::array<double, 4>;

// Each rect becomes one widget of the field, in order, so a widget's index in a selection is its
// position in rects. All widgets share one page, 0 unless the test says otherwise; nullopt leaves
// them on no page.
folionix::forms::Field field(std::string name, std::vector<Box> rects,
                             std::optional<std::uint64_t> page = 0) {
    folionix::forms::Field f;
    f.name = std::move(name);
    for (const Box& rect : rects) {
        folionix::forms::Widget w;
        w.rect = rect;
        w.page = page;
        f.widgets.push_back(w);
    }
    return f;
}

// The new rectangles of a batch, by field name.
std::vector<std::pair<std::string, Box>> moved(const engine::EditOp& op, std::string_view label) {
    // Yields null when the edit is not a batch. EXPECT_TRUE lets the test run on after a failure,
    // so the early return below is what keeps the null pointer from being dereferenced.
    const auto* batch = std::get_if<engine::EditOp::Batch>(&op.data);
    EXPECT_TRUE(batch);
    std::vector<std::pair<std::string, Box>> out;
    if (!batch)
        return out;
    EXPECT_EQ(batch->name, label);
    for (const engine::EditOp& edit : batch->operations) {
        // std::get throws if the batch holds any other kind of edit, and the line after reads the
        // patch's rect without a check, so this helper only suits batches whose every edit sets a
        // new rectangle.
        const auto& change = std::get<engine::EditOp::ChangeFieldProperties>(edit.data);
        const engine::Rect r = *change.patch->rect;
        out.emplace_back(change.name, Box{r.x0, r.y0, r.x1, r.y1});
    }
    return out;
}

// Widgets count by their own page, not by field: "a" sits on page 1 and "nowhere" has no page, so
// both are left out, while the two radio widgets are listed separately and the field with an empty
// name still counts.
TEST(SelectAllOnPage, TakesEveryWidgetOfThePageInListOrder) {
    const std::vector<folionix::forms::Field> fields{
        field("a", {{0, 0, 10, 10}}, 1), field("radio", {{0, 0, 5, 5}, {0, 10, 5, 15}}, 0),
        field("", {{1, 1, 2, 2}}, 0), field("nowhere", {{1, 1, 2, 2}}, std::nullopt)};
    // Starting from a filled selection shows that the call replaces what was there instead of
    // adding to it.
    FieldSelection selection{SelectedWidget{"old", 0}, {SelectedWidget{"older", 1}}};
    select_all_on_page(selection, fields, 0);
    EXPECT_EQ(selection.primary, (SelectedWidget{"radio", 0}));
    EXPECT_EQ(selection.others, (std::vector<SelectedWidget>{{"radio", 1}, {"", 0}}));
    select_all_on_page(selection, fields, 7);
    EXPECT_EQ(selection, FieldSelection{}) << "a page without widgets clears the selection";
}

// The end of a band always raises the release flag; only a pending list changes the selection,
// its first field becoming the primary, an empty one leaving none.
TEST(RubberBand, APendingListBecomesTheSelectionWhenTheBandEnds) {
    struct Case {
        const char* name;
        std::optional<std::vector<SelectedWidget>> pending;
        std::optional<SelectedWidget> primary;
        std::vector<SelectedWidget> others;
    };
    // In the first case pending is nullopt and the old selection has to survive; in the last it is
    // an empty list, which clears the selection. The two must not be treated alike.
    const std::vector<Case> cases = {
        {"nothing pending", std::nullopt, SelectedWidget{"old", 0}, {{"older", 1}}},
        {"three fields", std::vector<SelectedWidget>{{"a", 0}, {"b", 0}, {"a", 1}},
         SelectedWidget{"a", 0}, {{"b", 0}, {"a", 1}}},
        {"an empty band", std::vector<SelectedWidget>{}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // Every case begins with the same two widgets selected, so an expected primary of "old"
        // can only mean that nothing was replaced.
        FieldSelection selection{SelectedWidget{"old", 0}, {{"older", 1}}};
        selection.pending = c.pending;
        take_pending_request(selection);
        EXPECT_TRUE(selection.released) << c.name;
        EXPECT_FALSE(selection.pending) << c.name;
        EXPECT_EQ(selection.primary, c.primary) << c.name;
        EXPECT_EQ(selection.others, c.others) << c.name;
    }
}

TEST(DeleteSelection, NamesEachFieldOnceAndEmptiesTheSelection) {
    // Four widgets but two names: a, b, a, b. Deleting works on whole fields, so the batch has one
    // operation per name, in order of first appearance, and its label counts fields, not widgets.
    FieldSelection selection{SelectedWidget{"a", 0}, {{"b", 0}, {"a", 1}, {"b", 2}}};
    const auto edit = take_pending_edit(selection);
    ASSERT_TRUE(edit);
    const auto& batch = std::get<engine::EditOp::Batch>(edit->data);
    EXPECT_EQ(batch.name, "Delete 2 fields");
    ASSERT_EQ(batch.operations.size(), 2u);
    EXPECT_EQ(std::get<engine::EditOp::DeleteFields>(batch.operations[0].data).name, "a");
    EXPECT_EQ(std::get<engine::EditOp::DeleteFields>(batch.operations[1].data).name, "b");
    EXPECT_EQ(selection, FieldSelection{});
    EXPECT_FALSE(take_pending_edit(selection)) << "nothing selected";

    // With one field the edit is a bare DeleteFields, not a batch of one, so code that handles the
    // result has to accept both shapes.
    FieldSelection single{SelectedWidget{"only", 0}, {}};
    const auto one = take_pending_edit(single);
    ASSERT_TRUE(one);
    EXPECT_TRUE(std::holds_alternative<engine::EditOp::DeleteFields>(one->data));
}

TEST(ArrangeFields, AlignAndSizeMoveOnlyTheTargetsThatChange) {
    // The left edge of "flush" is 0.0000005 away from that of "ref", which counts as already
    // aligned; "off" is 30 away and has to move.
    const std::vector<folionix::forms::Field> fields{field("ref", {{100, 100, 200, 120}}),
                                                     field("flush", {{100.0000005, 50, 150, 70}}),
                                                     field("off", {{130, 10, 160, 40}})};
    const SelectedWidget ref{"ref", 0};
    const std::vector<SelectedWidget> both{{"flush", 0}, {"off", 0}};

    const auto left = arrange_fields(fields, ref, both, ArrangeChoice::Left);
    ASSERT_TRUE(left);
    EXPECT_EQ(moved(*left, "Align fields"),
              (std::vector<std::pair<std::string, Box>>{{"off", {100, 10, 130, 40}}}))
        << "a field within the tolerance stays out of the batch";

    // When every target is already in place there is no edit at all, rather than an empty batch.
    const std::vector<SelectedWidget> flush_only{{"flush", 0}};
    EXPECT_FALSE(arrange_fields(fields, ref, flush_only, ArrangeChoice::Left));

    struct Case {
        ArrangeChoice choice;
        Box off;
        std::string_view label;
    };
    // The reference is 100 wide and 20 high, "off" 30 by 30. Aligning keeps the size: Right gives
    // 200 - 30 = 170, and centring horizontally puts 15 on each side of 150, so 135 to 165.
    // Matching sizes holds the left and top edges: the width grows to 130 + 100 = 230, and the
    // height shrinks to 20 by raising the bottom from 10 to 20.
    const Case cases[] = {
        {ArrangeChoice::Right, {170, 10, 200, 40}, "Align fields"},
        {ArrangeChoice::Top, {130, 90, 160, 120}, "Align fields"},
        {ArrangeChoice::Bottom, {130, 100, 160, 130}, "Align fields"},
        {ArrangeChoice::CentreHorizontally, {135, 10, 165, 40}, "Align fields"},
        {ArrangeChoice::CentreVertically, {130, 95, 160, 125}, "Align fields"},
        {ArrangeChoice::SameWidth, {130, 10, 230, 40}, "Match field sizes"},
        {ArrangeChoice::SameHeight, {130, 20, 160, 40}, "Match field sizes"},
        {ArrangeChoice::SameSize, {130, 20, 230, 40}, "Match field sizes"},
    };
    const std::vector<SelectedWidget> off_only{{"off", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        const auto edit = arrange_fields(fields, ref, off_only, c.choice);
        ASSERT_TRUE(edit);
        EXPECT_EQ(moved(*edit, c.label),
                  (std::vector<std::pair<std::string, Box>>{{"off", c.off}}));
    }
}

TEST(ArrangeFields, MissingReferenceOrTargetsGiveNoEdit) {
    const std::vector<folionix::forms::Field> fields{field("ref", {{0, 0, 10, 10}}),
                                                     field("b", {{50, 50, 60, 60}})};
    const std::vector<SelectedWidget> b{{"b", 0}};
    // The field exists but has a single widget, so index 3 finds nothing; the next line fails on
    // the name instead.
    EXPECT_FALSE(arrange_fields(fields, {"ref", 3}, b, ArrangeChoice::Left));
    EXPECT_FALSE(arrange_fields(fields, {"ghost", 0}, b, ArrangeChoice::Left));
    const std::vector<SelectedWidget> stale{{"b", 9}, {"ghost", 0}};
    EXPECT_FALSE(arrange_fields(fields, {"ref", 0}, stale, ArrangeChoice::Left));
    // A target that cannot be found is skipped and does not stop the others, so "b" 0 still moves.
    const std::vector<SelectedWidget> mixed{{"b", 9}, {"b", 0}};
    EXPECT_TRUE(arrange_fields(fields, {"ref", 0}, mixed, ArrangeChoice::Left));
}

TEST(ArrangeFields, DistributeKeepsTheOuterEdgesAndEvensTheGaps) {
    const std::vector<folionix::forms::Field> fields{
        field("ref", {{300, 0, 340, 10}}), field("a", {{0, 0, 20, 10}}),
        field("b", {{25, 0, 35, 10}}), field("c", {{200, 0, 230, 10}}),
        field("d", {{380, 0, 400, 10}})};
    // The reference counts as one of the fields to spread, so this is "a" plus "ref".
    const std::vector<SelectedWidget> two{{"a", 0}};
    EXPECT_FALSE(arrange_fields(fields, {"ref", 0}, two, ArrangeChoice::DistributeHorizontally))
        << "two fields in all have no gap to share";
    // Placement follows position on the page, not selection order, which puts "ref" between "c"
    // and "d". With gaps of 70, "b" starts at 20 + 70 = 90, "c" at 100 + 70 = 170 and "ref" at 200
    // + 70 = 270; its end at 310 plus 70 meets "d" at 380. The outer two stay put and so are
    // missing from the batch.
    const std::vector<SelectedWidget> four{{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}};
    const auto edit = arrange_fields(fields, {"ref", 0}, four, ArrangeChoice::DistributeHorizontally);
    ASSERT_TRUE(edit);
    // Span 400, sizes 20+10+30+40+20 = 120: four gaps of 70.
    EXPECT_EQ(moved(*edit, "Distribute fields"),
              (std::vector<std::pair<std::string, Box>>{
                  {"b", {90, 0, 100, 10}}, {"c", {170, 0, 200, 10}}, {"ref", {270, 0, 310, 10}}}));
}

TEST(ArrangeFields, DistributeVerticallyGoesTopDownKeepingTiesInSelectionOrder) {
    const std::vector<folionix::forms::Field> fields{field("ref", {{0, 80, 10, 100}}),
                                                     field("tie", {{20, 60, 30, 100}}),
                                                     field("low", {{0, 0, 10, 10}})};
    // Going down from the bottom of "tie" at 60, a gap of 15 puts the top of "ref" at 45 and its
    // bottom at 25; another 15 reaches the top of "low" at 10, so only "ref" moves.
    const std::vector<SelectedWidget> others{{"tie", 0}, {"low", 0}};
    const auto edit = arrange_fields(fields, {"ref", 0}, others, ArrangeChoice::DistributeVertically);
    ASSERT_TRUE(edit);
    // Order: tie (top 100), ref (top 100, last among equals), low. Span 100, sizes 70: gaps 15.
    EXPECT_EQ(moved(*edit, "Distribute fields"),
              (std::vector<std::pair<std::string, Box>>{{"ref", {0, 25, 10, 45}}}));
}

TEST(DragRect, MovesResizesAndKeepsTheAspect) {
    const std::array<float, 4> r{0, 0, 100, 50};
    struct Case {
        DragRecord drag;
        float dx, dy;
        bool keep;
        std::array<float, 4> want;
    };
    // Kind 1 leaves the rectangle alone, 2 shifts it and 3 resizes it. With the aspect kept, the
    // larger scale decides: growing by 10 and 40 gives 110 by 90, scales 1.1 and 1.8, so 180 by
    // 90. In the shrinking case both sides stop at 4, scales 0.04 and 0.08, which gives 8 by 4.
    const Case cases[] = {
        {{1, 0, 0}, 5, 5, false, r},
        {{2, 0, 0}, 5, -3, false, {5, -3, 105, 47}},
        {{3, 0, 0}, 10, 40, true, {0, 0, 180, 90}},    // the vertical candidate wins
        {{3, 0, 0}, -200, -100, true, {0, 0, 8, 4}},   // at least 4 points each way
        {{3, 1, 1}, 10, 5, true, {10, 5, 100, 50}},    // upper left corner, lower right fixed
        {{3, 0, 0}, -130, 0, false, {-30, 0, 0, 50}},  // dragged past the left edge: flipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.drag.kind) << " " << c.dx << "," << c.dy);
        EXPECT_EQ(drag_rect(r, c.drag, c.dx, c.dy, c.keep), c.want);
    }
}

}  // namespace
}  // namespace folionix::ui::forms
