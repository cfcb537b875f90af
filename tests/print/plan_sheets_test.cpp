/*
 * Checks plan_sheets, which turns page sizes and a layout into sheets of placements, clips, marks
 * and frames, or into an error with a fixed message. The tests build their input with the small
 * helpers below, plan it, and compare the geometry with values worked out from an 18-point margin
 * and a 6-point gutter on ordinary paper. The page numbers in a layout are zero-based indices into
 * the list of sizes, which is passed separately, so the two can disagree. A plan is asserted to
 * have succeeded before its sheets are read. The last test looks up paper form names by number.
 */
#include "print/plan_sheets.hpp"

#include <gtest/gtest.h>

#include "print/paper_sizes.hpp"

namespace folionix::print {
namespace {

constexpr PaperDimensions kLetter{612, 792};
constexpr PaperDimensions kA4{595.28, 841.89};

std::vector<pages::DisplaySize> letter_pages(std::size_t count) {
    return std::vector<pages::DisplaySize>(count, pages::DisplaySize{612, 792});
}

// Fields without a parameter keep the defaults of Layout. A test that needs an orientation or
// printed areas sets them on the returned value before planning.
Layout layout_of(LayoutMode mode, std::vector<std::uint64_t> pages,
                 PaperDimensions paper = kLetter) {
    Layout layout;
    layout.mode = mode;
    layout.pages = std::move(pages);
    layout.paper = paper;
    return layout;
}

std::vector<std::uint64_t> first_n(std::uint64_t n) {
    std::vector<std::uint64_t> pages(n);
    for (std::uint64_t i = 0; i < n; ++i)
        pages[i] = i;
    return pages;
}

// The pages of each sheet, in placement order.
std::vector<std::vector<std::uint64_t>> pages_per_sheet(const std::vector<Sheet>& sheets) {
    std::vector<std::vector<std::uint64_t>> out;
    for (const Sheet& sheet : sheets) {
        out.emplace_back();
        for (const Placement& p : sheet.placements)
            out.back().push_back(p.page);
    }
    return out;
}

TEST(PlanSheets, TwoUpFollowsTheOrientation) {
    const auto sizes = letter_pages(4);
    // The layout names pages 1 to 3 of the four, so pages 1 and 2 share the first sheet and page 3
    // is alone on the second. With no orientation set, upright Letter paper comes out turned, 792
    // wide.
    auto landscape = plan_sheets(sizes, layout_of(MultipleMode{1, 2, 2}, {1, 2, 3}));
    ASSERT_TRUE(landscape);
    ASSERT_EQ(landscape->size(), 2u);
    const Sheet& sheet = landscape->front();
    EXPECT_EQ(sheet.width, 792);
    EXPECT_EQ(sheet.height, 612);
    // Cells of 375 x 576 side by side; the upright page scales to the cell's height... or width.
    const double s = std::min(576.0 / 792, 375.0 / 612);
    ASSERT_EQ(sheet.placements.size(), 2u);
    const PlacementMatrix& left = sheet.placements[0].matrix;
    EXPECT_DOUBLE_EQ(left.a, s);
    // Width is the tighter limit: 375 / 612 is about 0.613 against 576 / 792, about 0.727. There
    // is no slack sideways and e is 18, while the page is about 485.3 tall in a cell of 576, which
    // puts f at about 18 + 45.35 = 63.35.
    EXPECT_DOUBLE_EQ(left.e, 18 + (375 - 612 * s) / 2);
    EXPECT_DOUBLE_EQ(left.f, 18 + (576 - 792 * s) / 2);
    // 399 is the margin of 18, the first cell's 375 and the gutter of 6.
    EXPECT_DOUBLE_EQ(sheet.placements[1].matrix.e, 399 + (375 - 612 * s) / 2);
    EXPECT_EQ(landscape->back().placements.size(), 1u) << "an odd last page leaves a blank cell";

    Layout portrait = layout_of(MultipleMode{1, 2, 2}, {0, 1});
    portrait.orientation = Orientation::Portrait;
    auto stacked = plan_sheets(sizes, portrait);
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->front().width, 612);
    const auto& cells = stacked->front().placements;
    EXPECT_GT(cells[0].matrix.f, cells[1].matrix.f) << "the first page is on top";
    EXPECT_DOUBLE_EQ(cells[0].matrix.e, cells[1].matrix.e);
}

TEST(PlanSheets, GridsAndTheirOrders) {
    // A 16 by 16 grid has 256 cells, fewer than the 300 pages per sheet asked for, so the grid
    // sets the limit and 300 - 256 = 44 pages go over to the second sheet.
    auto big = plan_sheets(letter_pages(300), layout_of(MultipleMode{16, 16, 300}, first_n(300)));
    ASSERT_TRUE(big);
    ASSERT_EQ(big->size(), 2u);
    EXPECT_EQ(big->front().placements.size(), 256u);
    EXPECT_EQ(big->back().placements.size(), 44u);

    // Ten pages at four a sheet need three sheets, and cell c of sheet s takes page 3c + s, so the
    // first sheet gets 0, 3, 6, 9. Once the pile is cut, the stacks follow one another in page
    // order. Pages 10 and 11 do not exist, which leaves the last cell of the other two sheets
    // blank.
    MultipleMode cut{2, 2, 4, PageOrder::CutAndStack};
    auto stack = plan_sheets(letter_pages(10), layout_of(cut, first_n(10)));
    ASSERT_TRUE(stack);
    EXPECT_EQ(pages_per_sheet(*stack),
              (std::vector<std::vector<std::uint64_t>>{{0, 3, 6, 9}, {1, 4, 7}, {2, 5, 8}}));
    EXPECT_EQ(stack->front().marks.size(), 4u) << "one tick pair per gutter";

    MultipleMode vertical{2, 2, 4, PageOrder::VerticalReversed, true};
    auto reversed = plan_sheets(letter_pages(4), layout_of(vertical, first_n(4)));
    ASSERT_TRUE(reversed);
    const auto& p = reversed->front().placements;
    // Column by column from the right: page 0 top right, page 1 bottom right.
    EXPECT_GT(p[0].matrix.e, p[2].matrix.e);
    EXPECT_DOUBLE_EQ(p[0].matrix.e, p[1].matrix.e);
    EXPECT_GT(p[0].matrix.f, p[1].matrix.f);
    ASSERT_EQ(reversed->front().frames.size(), 4u);
    const Rect& frame = reversed->front().frames[0];
    // The frame follows the scaled page and not the cell around it. The tolerance allows for
    // rounding in the subtraction.
    EXPECT_NEAR(frame.x1 - frame.x0, 612 * p[0].matrix.a, 1e-9);
}

TEST(PlanSheets, AutoRotateTurnsPagesAgainstTheCell) {
    const std::vector<pages::DisplaySize> wide = {{792, 612}};
    // Two-up cells are 375 wide and 576 tall; a wide page turns a quarter counter-clockwise.
    MultipleMode two_up{1, 2, 2, PageOrder::Horizontal, true, true};
    auto turned = plan_sheets(wide, layout_of(two_up, {0}));
    ASSERT_TRUE(turned);
    const double s = std::min(576.0 / 792, 375.0 / 612);
    const Sheet& sheet = turned->front();
    // The matrix maps x to -s * y + e. The page's height therefore runs leftwards from e, and e
    // needs the extra 612 * s to bring the page back inside its cell.
    EXPECT_EQ(sheet.placements[0].matrix,
              (PlacementMatrix{0, s, -s, 0, 18 + (375 - 612 * s) / 2 + 612 * s,
                               18 + (576 - 792 * s) / 2}));
    ASSERT_EQ(sheet.frames.size(), 1u);
    EXPECT_NEAR(sheet.frames[0].x1 - sheet.frames[0].x0, 612 * s, 1e-9);
    EXPECT_NEAR(sheet.frames[0].y1 - sheet.frames[0].y0, 792 * s, 1e-9);

    two_up.auto_rotate = false;
    auto upright = plan_sheets(wide, layout_of(two_up, {0}));
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->front().placements[0].matrix.b, 0);
}

TEST(PlanSheets, BookletOfFive) {
    // Five pages are padded to eight, two folded sheets with four sides. The sides pair pages 7
    // and 0, 1 and 6, 5 and 2, 3 and 4; pages 5 to 7 are blank and get no placement.
    auto booklet = plan_sheets(letter_pages(5), layout_of(BookletMode{}, first_n(5)));
    ASSERT_TRUE(booklet);
    ASSERT_EQ(booklet->size(), 4u);
    EXPECT_EQ(pages_per_sheet(*booklet),
              (std::vector<std::vector<std::uint64_t>>{{0}, {1}, {2}, {3, 4}}));
    // Page 1 is on the right half of the front, page 2 on the left half of the back.
    EXPECT_GE((*booklet)[0].placements[0].matrix.e, 396);
    EXPECT_LT((*booklet)[1].placements[0].matrix.e, 396);
    EXPECT_EQ((*booklet)[0].width, 792);

    auto right = plan_sheets(letter_pages(5),
                             layout_of(BookletMode{BookletSubset::FrontOnly, true}, first_n(5)));
    ASSERT_TRUE(right);
    ASSERT_EQ(right->size(), 2u);
    EXPECT_LT((*right)[0].placements[0].matrix.e, 396) << "right binding swaps the halves";
}

TEST(PlanSheets, PosterTiles) {
    const auto sizes = letter_pages(1);
    // At 400% the page measures 2448 x 3168 and a tile shows 576 x 756 of it, so 4.25 and 4.19
    // tiles round up to 5 x 5 = 25.
    auto poster = plan_sheets(sizes, layout_of(PosterMode{400, 0, true}, {0}));
    ASSERT_TRUE(poster);
    ASSERT_EQ(poster->size(), 25u);
    const Placement& second = (*poster)[1].placements[0];
    // Tiles run left to right from the top. In page units one is 576 / 4 = 144 wide and 756 / 4 =
    // 189 tall, and the matrix brings the clip's top left corner to the margin at (18, 774).
    EXPECT_EQ(second.clip, (Rect{144, 792 - 189, 288, 792}));
    EXPECT_EQ(second.matrix, (PlacementMatrix{4, 0, 0, 4, 18 - 576, 774 - 3168}));
    EXPECT_EQ((*poster)[0].marks.size(), 8u);

    // A4 leaves 559.28 x 805.89 inside the margins. At 3000% that takes 33 x 30 = 990 sheets, just
    // within the limit; 3500% would take 39 x 35 = 1365.
    auto many = plan_sheets(sizes, layout_of(PosterMode{3000, 0, false}, {0}, kA4));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->size(), 990u);
    auto too_many = plan_sheets(sizes, layout_of(PosterMode{3500, 0, false}, {0}, kA4));
    ASSERT_FALSE(too_many);
    EXPECT_EQ(too_many.error().to_string(), "the poster would need more than 1024 sheets");
}

TEST(PlanSheets, LabelsTurnAndCentreThePrintedArea) {
    std::vector<pages::DisplaySize> sizes = letter_pages(2);
    Layout labels = layout_of(LabelMode{}, {0, 1}, PaperDimensions{288, 432});
    labels.printed_areas = {PrintedArea{{100, 100, 400, 200}, true},
                            PrintedArea{{100, 100, 100.5, 700}, false}};
    auto sheets = plan_sheets(sizes, labels);
    ASSERT_TRUE(sheets);
    const Placement& wide = (*sheets)[0].placements[0];
    EXPECT_EQ(wide.clip, (Rect{100, 100, 400, 200}));
    // A wide area on an upright label turns clockwise, centred: its lower-left corner lands at
    // the top left of the placed area.
    const PlacementMatrix& m = wide.matrix;
    EXPECT_EQ(m.a, 0);
    EXPECT_LT(m.b, 0);
    // Labels use a margin of 8, which leaves 272 x 416. Turned, the area's 300 runs along the 416
    // and its 100 along the 272, so s is 416 / 300, about 1.387, and the placed area fills the
    // full height.
    const double s = std::min(416.0 / 300, 272.0 / 100);
    EXPECT_NEAR(m.a * 100 + m.c * 100 + m.e, (272 - 100 * s) / 2 + 8, 1e-9);
    EXPECT_NEAR(m.b * 100 + m.d * 100 + m.f, 8 + 300 * s, 1e-9);
    labels.mode = LabelMode{true};
    auto upside_down = plan_sheets(sizes, labels);
    ASSERT_TRUE(upside_down);
    EXPECT_GT((*upside_down)[0].placements[0].matrix.b, 0) << "half a turn more: anticlockwise";
    // The second printed area is 600 tall but only half a unit wide, so the clip falls back to the
    // whole page.
    EXPECT_EQ((*sheets)[1].placements[0].clip, (Rect{0, 0, 612, 792}))
        << "a sliver prints the page";
}

TEST(PlanSheets, RefusalsInTheirOrder) {
    const auto sizes = letter_pages(3);
    // Each layout has one thing to refuse. Pages 3 and 7 lie past the three sizes and drop out,
    // leaving nothing to print. On 72 x 72 paper the margins leave 36, less than the 15 gutters of
    // a 16 by 16 grid need (90). The overlap of 288 is half the 576 that a Letter tile is wide,
    // and is already refused.
    const std::vector<std::pair<Layout, std::string>> cases = {
        {layout_of(SizeMode{}, {3, 7}), "there are no pages to print"},
        {layout_of(SizeMode{}, {0}, PaperDimensions{71.9, 800}), "invalid paper size"},
        {layout_of(SizeMode{Fit::Custom, 0}, {0}), "the scale must be more than 0%"},
        {layout_of(SizeMode{Fit::Custom, std::nan("")}, {0}), "the scale must be more than 0%"},
        {layout_of(MultipleMode{17, 16, 300}, {0}), "invalid number of pages per sheet"},
        {layout_of(MultipleMode{2, 2, 0}, {0}), "invalid number of pages per sheet"},
        {layout_of(MultipleMode{16, 16, 4}, {0}, PaperDimensions{72, 72}),
         "the page grid does not fit on the paper"},
        {layout_of(PosterMode{0, 0, false}, {0}), "invalid tile scale or overlap"},
        {layout_of(PosterMode{100, 288, false}, {0}), "the overlap is larger than the tile"},
    };
    for (const auto& [layout, message] : cases) {
        auto sheets = plan_sheets(sizes, layout);
        ASSERT_FALSE(sheets) << message;
        EXPECT_EQ(sheets.error().to_string(), message);
    }
    std::vector<pages::DisplaySize> empty_page = {{0, 0}};
    auto grid = plan_sheets(empty_page, layout_of(MultipleMode{}, {0}));
    ASSERT_FALSE(grid);
    EXPECT_EQ(grid.error().to_string(), "invalid page size");
    EXPECT_TRUE(plan_sheets(empty_page, layout_of(SizeMode{}, {0})))
        << "one page per sheet takes it";
    EXPECT_TRUE(plan_sheets(sizes, layout_of(SizeMode{Fit::Fit, 0}, {0, 9})))
        << "the scale only counts when custom; unknown pages drop out";
    // 72 is accepted where 71.9 was refused above, which fixes the lower limit for a paper side.
    EXPECT_TRUE(plan_sheets(sizes, layout_of(SizeMode{}, {0}, PaperDimensions{72, 72})));
}

TEST(PaperSizes, FormNames) {
    EXPECT_EQ(PAPER_SIZES[4].name, "A4");
    EXPECT_EQ(paper_form_name(4), "A4");
    EXPECT_EQ(paper_form_name(19), "w288h432");
    // A number may have no form name, so callers have to handle nullopt.
    EXPECT_EQ(paper_form_name(6), std::nullopt);
    EXPECT_EQ(paper_form_name(20), std::nullopt);
}

}  // namespace
}  // namespace folionix::print
