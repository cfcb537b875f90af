// Shrinking an edited paragraph to stay inside its ruled table cell.
#include <gtest/gtest.h>

#include "edit/text/collect_text_runs.hpp"
#include "engine/commands/cell_fit.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

// A cell from x 100 to 200 and y 500 to 520, drawn as four rules.
const std::vector<LineSegment> kCell = {
    {100, 490, 100, 530}, {200, 490, 200, 530}, {100, 500, 200, 500}, {100, 520, 200, 520}};
const Rect kBox{105, 505, 150, 515};

// Text as wide as 10 points of width per point of size, from x 105.
std::optional<LaidOutLine> proportional(double size) { return LaidOutLine{1, 105, 105 + 10 * size}; }

TEST(CellFit, ShrinksUntilTheLineEndsBeforeTheRightBorder) {
    const auto size = fit_to_cell(kBox, true, kCell, 12, proportional);
    ASSERT_TRUE(size);
    EXPECT_LT(105 + 10 * *size, 199);
    EXPECT_NEAR(*size, 94 * 0.98 / 10, 1e-9);
}

TEST(CellFit, NeverBelowFourPointsAndAtMostSixLayouts) {
    int layouts = 0;
    // A line that stays too long whatever the size.
    auto stubborn = [&](double) -> std::optional<LaidOutLine> {
        ++layouts;
        return LaidOutLine{1, 105, 400};
    };
    EXPECT_EQ(fit_to_cell(kBox, true, kCell, 12, stubborn), 4.0);
    EXPECT_LE(layouts, 6);
}

TEST(CellFit, LeavesParagraphsOutsideRuledCellsAlone) {
    const std::vector<LineSegment> no_top = {kCell[0], kCell[1], kCell[2]};
    const std::vector<LineSegment> too_wide = {
        {100, 490, 100, 530}, {700, 490, 700, 530}, {100, 500, 700, 500}, {100, 520, 700, 520}};
    EXPECT_FALSE(fit_to_cell(kBox, true, no_top, 12, proportional));
    EXPECT_FALSE(fit_to_cell(kBox, true, too_wide, 12, proportional));
    EXPECT_FALSE(fit_to_cell(kBox, false, kCell, 12, proportional)) << "more than one line";
    EXPECT_FALSE(fit_to_cell(kBox, true, kCell, 8, proportional)) << "already fits";
    auto wraps = [](double) -> std::optional<LaidOutLine> { return LaidOutLine{2, 105, 300}; };
    EXPECT_FALSE(fit_to_cell(kBox, true, kCell, 12, wraps));
}

TEST(CellFit, OnlyPlainOneLineEditsMayFit) {
    auto edit = [](std::string text, auto change) {
        EditOp::EditParagraph op{};
        op.text = std::move(text);
        change(op.edit);
        return op;
    };
    auto nothing = [](ParagraphEdit&) {};
    EXPECT_TRUE(may_fit_to_cell(edit("Total", nothing)));
    EXPECT_FALSE(may_fit_to_cell(edit("Two\nlines", nothing)));
    EXPECT_FALSE(may_fit_to_cell(edit("x", [](ParagraphEdit& e) { e.move = Point{1, 0}; })));
    EXPECT_FALSE(may_fit_to_cell(edit("x", [](ParagraphEdit& e) { e.width = 80.0; })));
    EXPECT_FALSE(may_fit_to_cell(edit("x", [](ParagraphEdit& e) {
        e.style_ranges = {StyleRange{.start = 0, .end = 1, .font_size = 9.0}};
    })));
}

// Through the session: a one-line paragraph in a ruled cell shrinks to stay inside it when its
// new text would cross the right border; the same paragraph without the rules keeps its size.
TEST(CellFit, AnEditedParagraphStaysInsideItsCell) {
    const std::string rules =
        "0.5 w 100 700 m 100 740 l S 220 700 m 220 740 l S 100 700 m 220 700 l S "
        "100 740 m 220 740 l S\n";
    const std::string text = "BT /F1 12 Tf 105 715 Td (Price) Tj ET\n";
    for (const bool ruled : {true, false}) {
        testing::FixtureSpec spec;
        spec.content = (ruled ? rules : "") + text;
        spec.helvetica = true;
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("cell.pdf", std::nullopt, testing::build_fixture(spec));
        ASSERT_TRUE(id);
        EditOp::EditParagraph op;
        op.text = "Price per unit before tax";
        const auto applied = engine.apply_change(*id, EditOp{op});
        ASSERT_TRUE(applied) << applied.error().to_string();
        const auto blocks = edit::page_text_blocks(*engine.find(*id)->document, 0);
        ASSERT_TRUE(blocks);
        ASSERT_EQ(blocks->size(), 1u);
        const edit::TextBlock& block = blocks->front();
        EXPECT_EQ(block.text, op.text);
        EXPECT_EQ(block.lines.size(), 1u) << ruled;
        if (ruled) {
            EXPECT_LT(block.bounds[2], 219.0);
            EXPECT_LT(block.font_size, 12.0);
            EXPECT_GT(block.font_size, 8.0);
        } else {
            EXPECT_GT(block.bounds[2], 219.0);
            EXPECT_DOUBLE_EQ(block.font_size, 12.0);
        }
    }
}

// Text in the next cell, on the line's baseline, is not the edited line: the fit reads only the
// runs the edit wrote, so the text shrinks as far as its own cell needs and no further.
TEST(CellFit, TextInTheNextCellDoesNotWidenTheLine) {
    testing::FixtureSpec spec;
    spec.content =
        "0.5 w 100 700 m 100 740 l S 220 700 m 220 740 l S 340 700 m 340 740 l S "
        "100 700 m 340 700 l S 100 740 m 340 740 l S\n"
        "BT /F1 12 Tf 105 715 Td (Price) Tj ET\nBT /F1 12 Tf 223 715 Td (Qty) Tj ET\n";
    spec.helvetica = true;
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("cells.pdf", std::nullopt, testing::build_fixture(spec));
    ASSERT_TRUE(id);
    const auto before = edit::page_text_blocks(*engine.find(*id)->document, 0);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->size(), 2u);
    EditOp::EditParagraph op;
    op.text = "Price per unit before tax";
    const auto applied = engine.apply_change(*id, EditOp{op});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const auto runs = edit::collect_text_runs(*engine.find(*id)->document, 0);
    ASSERT_TRUE(runs);
    const auto edited = std::ranges::find_if(*runs, [](const edit::TextRun& run) {
        return run.text.starts_with("Price");
    });
    ASSERT_NE(edited, runs->end());
    EXPECT_LT(edited->bounds[2], 219.0);
    EXPECT_GT(edited->font_size, 9.5);
}

}  // namespace
}  // namespace folionix::engine
