/*
 * Checks the column header cells at two levels. The first tests call the rules directly: sort mark
 * and label, fill, and the one action that a frame's events produce. The later tests draw a row of
 * two real cells frame by frame and drive it with pointer, automation and keyboard input. The
 * cells share one action slot, which is emptied before each frame, so a check sees just what the
 * latest frame reported.
 */
#include "ui/combine/header_cell.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "toolkit_frames.hpp"

namespace folionix::ui::combine {
namespace {

TEST(HeaderCellRules, SortMarkAndAccessibleLabelFollowTheOwnersSortState) {
    struct Case {
        Column cell;
        std::optional<SortState> sort;
        std::optional<std::string_view> mark;
        std::string label;
    };
    const Case cases[] = {
        {Column::Size, std::nullopt, std::nullopt, "Size"},
        {Column::Size, SortState{Column::Pages, true}, std::nullopt, "Size"},
        {Column::Size, SortState{Column::Size, true}, "chevron-up", "Size, sorted ascending"},
        {Column::Size, SortState{Column::Size, false}, "chevron-down", "Size, sorted descending"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sort_mark(c.cell, c.sort), c.mark);
        EXPECT_EQ(accessible_label(column_title(c.cell), c.cell, c.sort), c.label);
        // The mark and the sorted state must agree, so a cell never shows an arrow without
        // counting as sorted, or the reverse.
        EXPECT_EQ(is_sorted(c.cell, c.sort), c.mark.has_value());
    }
    EXPECT_EQ(column_title_english(0), "File name");
    EXPECT_EQ(column_title_english(4), "Warnings");
    // An index past the last column falls back to the first title.
    EXPECT_EQ(column_title_english(9), "File name");
}

TEST(HeaderCellRules, FillPrefersPressedOverHover) {
    EXPECT_EQ(header_fill(true, false, false), HeaderFill::Pressed);  // dragged from here
    EXPECT_EQ(header_fill(false, true, true), HeaderFill::Pressed);
    EXPECT_EQ(header_fill(false, false, true), HeaderFill::Hover);
    EXPECT_EQ(header_fill(false, false, false), HeaderFill::None);
}

TEST(HeaderCellRules, ActionsFromDropsMenusAndClicks) {
    // The Size cell spans 100..200, centre 150.
    struct Case {
        const char* what;
        CellEvents events;
        std::optional<HeaderAction> action;
    };
    // The events are, in order: dropped, payload column, pointer x, reset chosen, clicked. The
    // last field of a move request says whether the column goes after the target, which needs a
    // pointer strictly right of the centre; 150.0 or an unknown position means before it.
    const Case cases[] = {
        {"nothing happened", {}, std::nullopt},
        {"hovering with a payload is no drop", {false, Column::Pages, 180.0f}, std::nullopt},
        {"drop right of centre",
         {true, Column::Pages, 150.5f},
         MoveRequest{Column::Pages, Column::Size, true}},
        {"drop exactly on the centre",
         {true, Column::Pages, 150.0f},
         MoveRequest{Column::Pages, Column::Size, false}},
        {"drop with the pointer unknown",
         {true, Column::Pages, std::nullopt},
         MoveRequest{Column::Pages, Column::Size, false}},
        {"own column dropped on itself", {true, Column::Size, 180.0f}, std::nullopt},
        {"drop without a payload", {true, std::nullopt, 180.0f}, std::nullopt},
        {"reset chosen", {false, std::nullopt, std::nullopt, true}, ResetRequest{}},
        {"click", {false, std::nullopt, std::nullopt, false, true}, SortRequest{Column::Size}},
        {"a later step replaces an earlier one",
         {true, Column::Pages, 180.0f, true, true},
         SortRequest{Column::Size}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell_action(Column::Size, 100, 200, c.events), c.action) << c.what;
    }
}

TEST(HeaderCellRules, TheSlotKeepsTheLastProducedAction) {
    std::optional<HeaderAction> slot;
    // The cells of a row report into the same slot one after another, so an empty result must not
    // wipe out what an earlier cell produced.
    report(slot, SortRequest{Column::Pages});
    report(slot, std::nullopt);  // a later cell without action leaves it
    EXPECT_EQ(slot, HeaderAction(SortRequest{Column::Pages}));
    report(slot, ResetRequest{});
    EXPECT_EQ(slot, HeaderAction(ResetRequest{}));
}

using HeaderCellFrames = testing_frames::ToolkitFrames;

// A header row of two cells, Pages and Size, each in its own child area.
class HeaderRowFrames : public HeaderCellFrames {
  protected:
    void row(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        // Without this an action from an earlier frame would still be there, and the checks that
        // it is reported just once would fail.
        slot.reset();
        frame(
            [&] {
                const theme::Palette colours = theme::palette();
                for (const Column column : {Column::Pages, Column::Size}) {
                    // Both child areas are named "cell"; the pushed column number keeps their ids
                    // apart.
                    ImGui::PushID(static_cast<int>(column));
                    widgets::begin_child("cell", ImVec2(120, 24));
                    header_cell(colours, column, sort, slot, nullptr);
                    widgets::end_child();
                    ImGui::PopID();
                    // No spacing, so the two cells touch and a drag passes straight from one to
                    // the other.
                    ImGui::SameLine(0, 0);
                }
            },
            std::move(actions));
    }
    // Drawing does not change this: a click is reported in the slot, and the Size cell keeps its
    // "sorted ascending" label throughout.
    std::optional<SortState> sort = SortState{Column::Size, true};
    std::optional<HeaderAction> slot;
};

TEST_F(HeaderRowFrames, ClickSortsAndDragOntoAnotherCellMoves) {
    row();
    EXPECT_FALSE(slot.has_value());
    const WidgetNode pages = only("Pages");
    const WidgetNode size = only("Size, sorted ascending");
    EXPECT_EQ(pages.role, "Button");
    EXPECT_DOUBLE_EQ(pages.bounds->x1 - pages.bounds->x0, 120);

    // Pointer click on Size.
    pointer = centre(size);
    // The pointer rests on the cell for one frame before the press, and the press and release get
    // a frame each; the sort is expected in the release frame.
    row();
    button_down = true;
    row();
    button_down = false;
    row();
    EXPECT_EQ(slot, HeaderAction(SortRequest{Column::Size}));
    row();
    EXPECT_FALSE(slot.has_value());

    // The automation channel's click sorts too.
    row({{WidgetAction::Click, pages.id}});
    // No press and release frames are needed here: the action arrives in the same frame it is
    // handed in.
    EXPECT_EQ(slot, HeaderAction(SortRequest{Column::Pages}));

    // Drag Pages onto the right half of Size and release there.
    pointer = centre(pages);
    row();
    button_down = true;
    row();
    // The way from the centre of Pages to the release point is 60 + 110 = 170 points, walked in
    // steps of 20. No frame on the way may report anything, since the move belongs to the release.
    for (float x = pointer->x; x < size.bounds->x1 - 10; x += 20) {
        pointer->x = x;
        row();
        EXPECT_FALSE(slot.has_value());
    }
    // Ten points inside the right edge is well past the centre of Size, so the request asks for
    // the place after it.
    pointer->x = static_cast<float>(size.bounds->x1 - 10);
    row();
    button_down = false;
    row();
    EXPECT_EQ(slot, HeaderAction(MoveRequest{Column::Pages, Column::Size, true}));
    row();
    EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(ImGui::GetDragDropPayload(), nullptr);

    // Dragged and released over its own cell: neither a move nor a sort, and the drag is over.
    pointer = centre(pages);
    row();
    button_down = true;
    row();
    // 30 points are enough to start a drag but stay inside the cell, whose half width is 60.
    pointer->x += 30;
    row();
    row();
    // Proves that a drag is really under way, so the empty slot below comes from a drop on the
    // cell itself.
    ASSERT_NE(ImGui::GetDragDropPayload(), nullptr);
    button_down = false;
    row();
    EXPECT_FALSE(slot.has_value());
    row();
    EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(ImGui::GetDragDropPayload(), nullptr);
}

TEST_F(HeaderRowFrames, FocusedCellActivatedFromTheKeyboardSorts) {
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    constexpr int space_key = 32;
    // ImGui looks up Space through this map, so the entry must be set before the key state below
    // can have an effect.
    io.KeyMap[ImGuiKey_Space] = space_key;
    row();
    row({{WidgetAction::Focus, only("Pages").id}});
    row();
    // Focus alone must not sort.
    EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(tree.focus, only("Pages").id);
    // The key goes down once and stays down over two frames; just the first may report a sort, and
    // the release reports nothing.
    io.KeysDown[space_key] = true;
    row();
    EXPECT_EQ(slot, HeaderAction(SortRequest{Column::Pages}));
    row();  // held, not pressed again
    EXPECT_FALSE(slot.has_value());
    io.KeysDown[space_key] = false;
    row();
    EXPECT_FALSE(slot.has_value());
}

}  // namespace
}  // namespace folionix::ui::combine
