#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actual_size_page.hpp"
#include "page_fixtures.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/overlays/selection_actions.hpp"
#include "ui/canvas/selected_text.hpp"

namespace folionix::ui::canvas {
namespace {

using testing::pages;

// Three characters on one line, 10 points high, 100 points from the page's top.
std::shared_ptr<const render::PageText> line_of_text() {
    auto text = std::make_shared<render::PageText>();
    for (int i = 0; i < 3; ++i) {
        render::PageChar ch;
        ch.text = std::string(1, static_cast<char>('a' + i));
        ch.rect = {50.0f + 10 * i, 100, 60.0f + 10 * i, 110};
        text->chars.push_back(ch);
    }
    text->lines.assign(3, 0);
    text->space_before.assign(3, 0);
    return text;
}

DocumentTab tab_with_selection() {
    DocumentTab tab(1, pages(2), {});
    tab.page_texts[1] = line_of_text();
    tab.text_selection = TextSelection{TextSelection::Kind::Range, 0, 2, {}, 1};
    return tab;
}

TEST(SelectionRow, PlacedBelowAboveOrAtTheLeftEdge) {
    const ScreenRect view{{0, 0}, {1000, 800}};
    struct Case {
        ScreenRect line;
        ScreenRect view;
        std::optional<ScreenPoint> origin;
    };
    const Case cases[] = {
        // Room below: 6 points under the line.
        {{{100, 200}, {300, 212}}, view, ScreenPoint{100, 218}},
        // 40 points above the view's bottom: 44 points above the line's top.
        {{{100, 748}, {300, 760}}, view, ScreenPoint{100, 704}},
        // Near the top and the bottom of a short view: never closer than 6 to its top.
        {{{100, 20}, {300, 32}}, ScreenRect{{0, 0}, {1000, 60}}, ScreenPoint{100, 6}},
        // A view narrower than 528 points keeps the row at its left edge plus 8.
        {{{300, 100}, {400, 112}}, ScreenRect{{50, 0}, {500, 800}}, ScreenPoint{58, 118}},
        // A line left of the view starts the row at the view's left edge plus 8.
        {{{-50, 100}, {20, 112}}, view, ScreenPoint{8, 118}},
        // A line below the view shows no row.
        {{{100, 900}, {300, 912}}, view, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selection_row_origin(c.line, c.view), c.origin)
            << c.line.min.x << "," << c.line.min.y;
    }
}

TEST(SelectionRow, LineOfATurnedPageUsesTheTurnedCorner) {
    // A 100 x 200 page turned by a quarter shows as 200 x 100 on screen.
    const PagePlacement placement{{{0, 0}, {200, 100}}, 100, 200, 90};
    // The shown box (10, 20)-(30, 40): fractions (0.1, 0.1)-(0.3, 0.2) become (0.9, 0.1) and
    // (0.8, 0.3) of the screen rectangle.
    const ScreenRect r = shown_box_on_screen({10, 20, 30, 40}, placement);
    EXPECT_FLOAT_EQ(r.min.x, 160);
    EXPECT_FLOAT_EQ(r.min.y, 10);
    EXPECT_FLOAT_EQ(r.max.x, 180);
    EXPECT_FLOAT_EQ(r.max.y, 30);
}

TEST(SelectionRow, SameSelectionNeedsPageKindAndBounds) {
    const TextSelection range{TextSelection::Kind::Range, 2, 7, {}, 1};
    TextSelection other_page = range;
    other_page.page = 2;
    TextSelection rect{TextSelection::Kind::Rectangle, 0, 0, {1, 2, 3, 4}, 1};
    TextSelection nan_rect = rect;
    nan_rect.rect[0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(same_selection(range, range));
    EXPECT_FALSE(same_selection(range, other_page));
    EXPECT_FALSE(same_selection(range, std::nullopt));
    EXPECT_TRUE(same_selection(rect, rect));
    EXPECT_FALSE(same_selection(nan_rect, nan_rect));
}

TEST(SelectionActions, CopyHidesTheRowButKeepsTheSelection) {
    DocumentTab tab = tab_with_selection();
    const auto doc_pages = pages(2);
    EXPECT_TRUE(carry_out_selection_action(tab, selection_action::copy, {doc_pages, nullptr, "A"}));
    ASSERT_TRUE(tab.text_selection);
    EXPECT_TRUE(same_selection(tab.text_selection, tab.dismissed_selection));
    EXPECT_FALSE(tab.pending_operation);
}

TEST(SelectionActions, MarkupTakesTheSavedLookOrYellow) {
    const auto doc_pages = pages(2);
    DocumentTab tab = tab_with_selection();
    ASSERT_FALSE(carry_out_selection_action(tab, 2, {doc_pages, nullptr, "Ann"}));
    EXPECT_FALSE(tab.text_selection);
    ASSERT_TRUE(tab.pending_operation);
    const auto& add = std::get<engine::EditOp::AddComment>(tab.pending_operation->data).comment;
    EXPECT_EQ(add.page, 1u);
    EXPECT_EQ(add.author, "Ann");
    EXPECT_EQ(add.style.colour, (engine::Colour{1.0, 0.82, 0.0}));
    EXPECT_EQ(add.style.opacity, 1.0);
    const auto& markup = std::get<engine::comment_tool::TextMarkup>(add.geometry);
    EXPECT_EQ(markup.style, 0);  // highlight
    ASSERT_EQ(markup.quads.size(), 1u);
    // y upwards on an 800-point page: the line's top 100 from the top is 700.
    const engine::Quad expected{50, 700, 80, 700, 50, 690, 80, 690};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(markup.quads[0][i], expected[i], 1e-3);

    // Strikethrough with its own saved look.
    tab = tab_with_selection();
    const std::vector<settings::CommentStyle> styles{
        {settings::CommentToolKind::Strikeout, {1, 0, 0}, 0.5, 2, std::nullopt}};
    carry_out_selection_action(tab, 4, {doc_pages, &styles, "Ann"});
    const auto& struck = std::get<engine::EditOp::AddComment>(tab.pending_operation->data).comment;
    EXPECT_EQ(std::get<engine::comment_tool::TextMarkup>(struck.geometry).style, 2);
    EXPECT_EQ(struck.style.colour, (engine::Colour{1, 0, 0}));
    EXPECT_EQ(struck.style.opacity, 0.5);
}

TEST(SelectionActions, SelectedTextOfARangeEitherWayOrOfARectangle) {
    using Kind = TextSelection::Kind;
    struct Case {
        const char* what;
        TextSelection selection;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"a range dragged backwards", {Kind::Range, 2, 0, {}, 1}, "abc"},
        {"one character", {Kind::Range, 1, 1, {}, 1}, "b"},
        {"a range past the page's characters", {Kind::Range, 7, 5, {}, 1}, std::nullopt},
        {"a range that runs past the last character", {Kind::Range, 1, 9, {}, 1}, "bc"},
        {"a rectangle around the middle centre", {Kind::Rectangle, 0, 0, {61, 100, 69, 110}, 1}, "b"},
        {"a rectangle with no centre inside", {Kind::Rectangle, 0, 0, {0, 0, 10, 10}, 1}, std::nullopt},
    };
    const auto text = line_of_text();
    for (const Case& c : cases) EXPECT_EQ(selected_text(c.selection, *text), c.text) << c.what;
    EXPECT_EQ(selected_text(cases[0].selection, render::PageText{}), std::nullopt) << "an empty page";

    DocumentTab tab = tab_with_selection();
    EXPECT_EQ(selected_text(tab), "abc");
    tab.page_texts.clear();
    EXPECT_EQ(selected_text(tab), std::nullopt) << "the page's text not there yet";
}

TEST(SelectionActions, TheRegionOfATurnedPageWhoseBoxIsMovedIsInItsUserSpace) {
    DocumentTab tab = tab_with_selection();
    std::vector<engine::PageInfo> doc_pages = pages(2);
    doc_pages[1] = testing::page(800, 600, 90);
    doc_pages[1].x0 = 10;
    doc_pages[1].x1 = 610;
    doc_pages[1].y0 = 20;
    doc_pages[1].y1 = 820;
    const std::optional<SelectionRegion> region = text_selection_region(tab, doc_pages);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->page, 1u);
    ASSERT_EQ(region->quads.size(), 1u);
    // A quarter turn: the shown x runs up the box from its bottom, the shown y along it from
    // its left edge.
    const engine::Quad expected{110, 70, 110, 100, 120, 70, 120, 100};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(region->quads[0][i], expected[i], 1e-3) << i;
    EXPECT_FALSE(text_selection_region(tab, std::span(doc_pages).first(1))) << "past the records";
}

TEST(SelectionActions, ReplaceTextKeepsTheQuadsAndOpensTheComposer) {
    const auto doc_pages = pages(2);
    DocumentTab tab = tab_with_selection();
    carry_out_selection_action(tab, selection_action::replace_text, {doc_pages, nullptr, "A"});
    ASSERT_TRUE(tab.replace_quads);
    EXPECT_EQ(tab.replace_quads->first, 1u);
    ASSERT_TRUE(tab.tools.comments.composer);
    const CommentComposer& c = *tab.tools.comments.composer;
    EXPECT_EQ(c.kind, CommentComposer::ReplacementText);
    // The last quad's upper-right corner.
    EXPECT_NEAR(c.position.x, 80, 1e-3);
    EXPECT_NEAR(c.position.y, 700, 1e-3);
    EXPECT_TRUE(c.focus_requested);
    EXPECT_FALSE(tab.pending_operation);

    // Without the page's text there is no region: nothing changes.
    DocumentTab bare = tab_with_selection();
    bare.page_texts.clear();
    carry_out_selection_action(bare, selection_action::add_comment, {doc_pages, nullptr, "A"});
    EXPECT_TRUE(bare.text_selection);
    EXPECT_FALSE(bare.tools.comments.composer);
}

// A markup made from the selection is drawn over its page until an image asked for after it
// arrives: it is settled once the tab's images are asked for again.
TEST(SelectionActions, AMarkupIsDrawnUntilThePageShowsIt) {
    const auto doc_pages = pages(2);
    DocumentTab tab = tab_with_selection();
    const auto underline = static_cast<std::uint8_t>(CommentKind::Underline);
    carry_out_selection_action(tab, underline, {doc_pages, nullptr, "Ann", 5.0});
    ASSERT_EQ(tab.recent_markups.entries.size(), 1u);
    const RecentMarkups::Entry& markup = tab.recent_markups.entries[0];
    EXPECT_EQ(markup.page, 1u);
    EXPECT_EQ(markup.kind, underline);
    EXPECT_EQ(markup.time, 5.0);
    EXPECT_EQ(markup.rects, (std::vector<std::array<float, 4>>{{50, 100, 80, 110}}));
    EXPECT_FALSE(markup.settled);
    EXPECT_EQ(tab.recent_markups.shown_on(1, 6).size(), 1u);

    tab.invalidate_renders();
    EXPECT_TRUE(tab.recent_markups.entries[0].settled);
    tab.recent_markups.clear_page(1);
    EXPECT_TRUE(tab.recent_markups.entries.empty());
}

// With a markup or replace-text tool the canvas turns the selection into its comment when a
// drag ends or a double click has just selected a word; a plain click makes nothing.
TEST(SelectionActions, TheCanvasMarksTheSelectionAtADragEndOrADoubleClick) {
    using Kind = settings::QuickTool::Kind;
    const auto highlight = static_cast<std::uint8_t>(CommentKind::Highlight);
    const auto replace = static_cast<std::uint8_t>(CommentKind::Replace);
    struct Case {
        const char* name;
        std::uint8_t kind;
        bool drag_stopped, double_click;
        bool marked;
        bool waiting = false;  // an edit already waits in the slot
        Kind tool = Kind::Comment;
    };
    const auto redact = static_cast<std::uint8_t>(0);
    for (const Case& c : {Case{"highlight, double click", highlight, false, true, true},
                          Case{"highlight, plain click", highlight, false, false, false},
                          Case{"replace, drag end", replace, true, false, true},
                          Case{"replace, double click", replace, false, true, true},
                          Case{"highlight over a waiting edit", highlight, true, false, true, true},
                          Case{"redaction over a waiting edit", redact, true, false, true, true,
                               Kind::Redact}}) {
        SCOPED_TRACE(c.name);
        const folionix::ui::testing::ActualSizePage page;
        DocumentTab tab(1, pages(1), {});
        tab.page_texts[0] = line_of_text();
        tab.text_selection = TextSelection{TextSelection::Kind::Range, 0, 2, {}, 0};
        PageToolContext ctx;
        ctx.tool = settings::QuickTool{c.tool, c.kind};
        ctx.may_comment = ctx.may_modify = true;
        if (c.waiting) tab.pending_operation = engine::EditOp{engine::EditOp::DeletePages{{0}}};
        ctx.author = "Ann";
        EXPECT_TRUE(tool_uses_text_selection(ctx.tool, false));
        CanvasInput in;
        in.drag_stopped = c.drag_stopped;
        in.clicked = !c.drag_stopped;
        in.double_clicked = c.double_click;
        markup_from_selection(tab, ctx, page.drawn, in);
        EXPECT_EQ(!tab.text_selection, c.marked);
        if (c.kind == replace) {
            EXPECT_EQ(tab.replace_quads.has_value(), c.marked);
            EXPECT_EQ(tab.tools.comments.composer.has_value(), c.marked);
        } else if (c.tool == Kind::Redact) {
            // Redaction marks wait for the page view's requests, which queue them over the edit.
            EXPECT_EQ(tab.tools.text_marks &&
                          std::holds_alternative<engine::EditOp::AddComment>(tab.tools.text_marks->data),
                      c.marked);
        } else {
            // The mark takes the slot, over an edit waiting there too.
            EXPECT_EQ(tab.pending_operation &&
                          std::holds_alternative<engine::EditOp::AddComment>(tab.pending_operation->data),
                      c.marked);
        }
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
