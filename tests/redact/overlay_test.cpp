// The overlay that applied marks leave: boxes, text blocks, their look and the shared budget.
#include <gtest/gtest.h>

#include "redact/overlay.hpp"

namespace folionix::redact {
namespace {

// The font and its size stay at their defaults, which come out as Helvetica at 12 in this box of
// 100 by 20. Tests change single fields from here.
RedactionMark black_mark(std::string text = "Redacted") {
    RedactionMark mark;
    mark.fill = Rgb{0, 0, 0};
    mark.areas = {{10, 20, 110, 40}};
    mark.overlay_text = std::move(text);
    mark.text_color = {1, 1, 1};
    mark.alignment = 0;
    return mark;
}

// The budget is taken by value, so each call starts afresh and the caller never sees what was
// spent. Errors come back as text with a fixed prefix, which lets tests compare both outcomes as
// strings. PageMarks holds only a pointer to the mark.
std::string overlay_of(const RedactionMark& mark, std::uint64_t budget = kOverlayBudget) {
    const PageMarks page{0, {&mark}};
    auto overlay = page_overlay_content(page, budget);
    return overlay ? overlay->content : "error: " + overlay.error().to_string();
}

TEST(RedactOverlay, WritesTheBoxAndTheTextBlock) {
    std::uint64_t budget = kOverlayBudget;
    const RedactionMark mark = black_mark();
    const auto overlay = page_overlay_content(PageMarks{3, {&mark}}, budget);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->page, 3u);
    // Corners {10, 20, 110, 40} turn into origin, width and height for "re". The text starts at x
    // 11, one unit inside the left edge, and is clipped to the box; each q and Q pair keeps colour
    // and clip from reaching later content.
    EXPECT_EQ(overlay->content,
              "q 0 0 0 rg\n10 20 100 20 re f\nQ\n"
              "q 10 20 100 20 re W n BT 1 1 1 rg /FXHelv 12 Tf 1 0 0 1 11 25.8 Tm (Redacted) Tj "
              "ET Q\n");
    EXPECT_EQ(kOverlayBudget - budget, overlay->content.size());
}

TEST(RedactOverlay, LookFollowsTheMark) {
    RedactionMark none = black_mark();
    none.fill.reset();
    EXPECT_EQ(overlay_of(none), "") << "no fill paints nothing, text neither";

    EXPECT_EQ(overlay_of(black_mark("")), "q 0 0 0 rg\n10 20 100 20 re f\nQ\n");

    RedactionMark flat = black_mark();
    flat.areas = {{0, 0, 100, 2}};
    EXPECT_EQ(overlay_of(flat).find("BT"), std::string::npos) << "too flat for text";

    RedactionMark courier = black_mark("A(b)\\");
    courier.font = OverlayFont::Courier;
    courier.font_size = 14;
    // Channels outside 0 to 1 are clamped when written, so 2, -1 and 0.5 give "1 0 0.5 rg".
    courier.text_color = {2, -1, 0.5};
    courier.alignment = 2;
    const std::string text = overlay_of(courier);
    EXPECT_NE(text.find("1 0 0.5 rg /FXCour 14 Tf"), std::string::npos) << text;
    EXPECT_NE(text.find("(A\\(b\\)\\\\) Tj"), std::string::npos) << text;
    // Right alignment: 5 Courier glyphs of 0.6 em at 14 end one unit inside the right edge.
    EXPECT_NE(text.find("1 0 0 1 67 "), std::string::npos) << text;

    RedactionMark repeated = black_mark("ab");
    repeated.repeat = true;
    repeated.font_size = 10;
    repeated.areas = {{0, 0, 30, 25}};
    const std::string rows = overlay_of(repeated);
    // Copies are joined by a space for as long as the row fits: two take about 25 of the 30 units
    // at size 10, and a third would need about 39. The second row's matrix follows within the same
    // text block.
    EXPECT_NE(rows.find("(ab ab) Tj 1 0 0 1"), std::string::npos) << rows;
    std::size_t shown = 0;
    for (std::size_t at = rows.find(" Tj "); at != std::string::npos; at = rows.find(" Tj ", at + 1))
        ++shown;
    EXPECT_EQ(shown, 2u) << "two rows of 12 fit in 25: " << rows;
}

TEST(RedactOverlay, RefusesBadGeometryAndAnExhaustedBudget) {
    RedactionMark bad = black_mark();
    bad.areas = {{0, 0, std::numeric_limits<double>::infinity(), 5}};
    EXPECT_EQ(overlay_of(bad).rfind("error: redaction appearance has invalid geometry", 0), 0u);
    // The box alone takes 31 bytes, but the text block needs 86 more. Running out gives an error,
    // not an overlay with the box only.
    EXPECT_EQ(overlay_of(black_mark(), 40).rfind("error:", 0), 0u);

    RedactionMark huge = black_mark("x");
    huge.repeat = true;
    huge.font_size = 2;
    huge.areas = {{0, 0, 1e6, 1e6}};
    const RedactionMark* marks[] = {&huge};
    const std::vector<PageMarks> pages{{0, {marks[0]}}, {1, {marks[0]}}};
    EXPECT_FALSE(write_overlays(pages)) << "repeated text over a huge area exceeds 8 MiB";
}

// The step takes one page entry at a time; the first failure lands in the slot and ends the steps.
TEST(RedactOverlay, StepsOverThePagesUntilTheBudgetRunsOut) {
    const RedactionMark mark = black_mark();
    const std::vector<PageMarks> pages{{4, {&mark}}, {7, {&mark}}, {9, {&mark}}};
    // Each step shortens this span from the front, and the entries themselves stay in pages, which
    // must outlive it.
    std::span<const PageMarks> remaining(pages);
    std::uint64_t budget = 150;  // one page's 117 bytes fit, a second's do not
    std::optional<RedactError> error;

    const auto first = mark_overlay_content(remaining, budget, error);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->page, 4u);
    // The first page leaves 33 of the 150 bytes. An empty result can mean a failure or the end of
    // the entries, so the error slot has to be checked to tell them apart.
    EXPECT_FALSE(mark_overlay_content(remaining, budget, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), RedactError::Kind::AppearanceBudget);
    EXPECT_FALSE(mark_overlay_content(remaining, budget, error)) << "no step after a failure";
    // The failing step used up the second entry, while the call after it returned before taking
    // the third.
    EXPECT_EQ(remaining.size(), 1u);

    std::span<const PageMarks> none;
    std::optional<RedactError> clear;
    EXPECT_FALSE(mark_overlay_content(none, budget, clear));
    EXPECT_FALSE(clear) << "used-up entries are no failure";
}

}  // namespace
}  // namespace folionix::redact
