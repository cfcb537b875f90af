/*
 * Draws the page grid's buttons, clicks them by widget id and checks the action they leave in the
 * caller's optional. Each click test first draws a frame without input, so that a button can be
 * looked up by its label, then draws the same closure again with the click. Nothing here carries
 * the pending action out, so a later click starts from the same page numbers as the one before.
 */
#include "ui/window/page_grid/page_grid_buttons.hpp"

#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../toolkit_frames.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::canvas {
namespace {

using PageGridButtonFrames = testing_frames::ToolkitFrames;

TEST_F(PageGridButtonFrames, ATileOfAOnePageDocumentCanRotateButNotDelete) {
    // Page 4 is not the tile's page 0, so a delete wrongly taken from the greyed button would show
    // as a changed value.
    std::optional<PageGridAction> pending = DeletePages{{4}};
    auto draw = [&] { page_tile_buttons(true, "iii", 0, 1, pending); };
    frame(draw);
    EXPECT_FALSE(only("Rotate page iii counterclockwise").disabled);
    EXPECT_FALSE(only("Rotate page iii clockwise").disabled);
    EXPECT_TRUE(only("Delete page iii").disabled);

    frame(draw, {{WidgetAction::Click, only("Delete page iii").id}});
    EXPECT_EQ(pending, (PageGridAction{DeletePages{{4}}}));
    // A rotation replaces the delete that was pending.
    frame(draw, {{WidgetAction::Click, only("Rotate page iii counterclockwise").id}});
    // The label "iii" only names the button; the action carries the zero-based index 0.
    EXPECT_EQ(pending, (PageGridAction{RotatePages{{0}, -90}}));
}

TEST_F(PageGridButtonFrames, EachTileButtonActsOnItsOwnPage) {
    std::optional<PageGridAction> pending;
    auto draw = [&] {
        page_tile_buttons(true, "1", 0, 2, pending);
        page_tile_buttons(true, "2", 1, 2, pending);
    };
    frame(draw);
    frame(draw, {{WidgetAction::Click, only("Rotate page 2 clockwise").id}});
    EXPECT_EQ(pending, (PageGridAction{RotatePages{{1}, 90}}));
    frame(draw, {{WidgetAction::Click, only("Delete page 2").id}});
    EXPECT_EQ(pending, (PageGridAction{DeletePages{{1}}}));
}

TEST_F(PageGridButtonFrames, MoveButtonsAreGreyedAtTheEndsOfTheDocument) {
    struct Case {
        std::uint64_t first, last, count;
        bool earlier, later;
    };
    // Moving earlier needs first > 0 and moving later needs last + 1 < count: for 7..9 of 10
    // pages, 9 + 1 = 10, so only "Move earlier" is enabled.
    const Case cases[] = {
        {0, 2, 10, false, true},
        {7, 9, 10, true, false},
        {0, 0, 1, false, false},
        {3, 5, 10, true, true},
    };
    for (const Case& c : cases) {
        std::optional<PageGridAction> pending;
        frame([&] {
            move_pages_buttons(true, c.first, c.last, c.count, {c.first, c.last}, pending);
        });
        EXPECT_EQ(!only("Move earlier").disabled, c.earlier) << c.first << ".." << c.last;
        EXPECT_EQ(!only("Move later").disabled, c.later) << c.first << ".." << c.last;
    }

    std::optional<PageGridAction> pending;
    const std::vector<std::uint64_t> selection = {3, 5};
    auto draw = [&] { move_pages_buttons(true, 3, 5, 10, selection, pending); };
    frame(draw);
    frame(draw, {{WidgetAction::Click, only("Move later").id}});
    // The target is one step from the first selected page, 3 + 1 = 4 here and 3 - 1 = 2 below, and
    // the gap at page 4 stays out of the list.
    EXPECT_EQ(pending, (PageGridAction{MovePages{{3, 5}, 4}}));
    frame(draw, {{WidgetAction::Click, only("Move earlier").id}});
    EXPECT_EQ(pending, (PageGridAction{MovePages{{3, 5}, 2}}));
}

TEST_F(PageGridButtonFrames, AClosedGateGreysEveryButtonAndKeepsThePendingAction) {
    std::optional<PageGridAction> pending = MovePages{{2}, 1};
    const std::optional<PageGridAction> before = pending;
    bool icon_clicked = false;
    auto draw = [&] {
        // With the gate open these positions would enable the buttons: page 4 is one of 9, and
        // page 2 has neighbours on both sides.
        page_tile_buttons(false, "5", 4, 9, pending);
        move_pages_buttons(false, 2, 2, 9, {2}, pending);
        // Assigned anew on each draw, so the final check sees the result of the frame that
        // received the clicks.
        icon_clicked = widgets::gated_icon_button(false, "zoom-in", 30, "Larger pages");
    };
    frame(draw);
    std::vector<std::pair<WidgetAction, std::uint64_t>> clicks;
    for (std::string_view name : {"Rotate page 5 clockwise", "Delete page 5", "Move earlier",
                                  "Move later", "Larger pages"}) {
        EXPECT_TRUE(only(name).disabled) << name;
        clicks.emplace_back(WidgetAction::Click, only(name).id);
    }
    frame(draw, clicks);
    EXPECT_EQ(pending, before);
    EXPECT_FALSE(icon_clicked);
}

}  // namespace
}  // namespace folionix::ui::canvas
