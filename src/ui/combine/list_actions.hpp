#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "ui/combine/combine_state.hpp"

// What the user does to the combine list with the mouse or the keyboard, one action a frame,
// applied after the frame is drawn.
namespace folionix::ui::combine {

namespace action {
struct RowClicked {
    std::uint64_t index = 0;
    bool extend = false;
    bool toggle = false;
};
struct SelectAll {};
struct MoveFocus {
    bool forward = true;
    bool extend = false;
    std::uint64_t step = 1;
};
struct MoveUp {};
struct MoveDown {};
struct Remove {};
struct RemoveFile {
    std::uint64_t id = 0;
};
struct PreviewFile {
    std::uint64_t id = 0;
};
struct PreviewFocused {};
struct PreviewPage {
    std::uint64_t id = 0;
    std::uint64_t position = 0;
};
struct SetExpanded {
    std::uint64_t id = 0;
    bool expanded = false;
};
struct SetAllExpanded {
    bool expanded = false;
};
struct PageClicked {
    std::uint64_t id = 0;
    std::uint64_t position = 0;
    bool extend = false;
    bool toggle = false;
};
struct DropPages {
    std::uint64_t revision = 0;
    std::uint64_t target = 0;
    std::uint64_t id = 0;
    std::uint64_t position = 0;
};
struct RemovePage {
    std::optional<PageKey> page;
};
struct MoveRow {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
};
struct DropFiles {
    std::uint64_t id = 0;
    std::uint64_t revision = 0;
    std::uint64_t target = 0;
};
struct SortBy {
    std::uint8_t column = 0;
};
struct Unlock {
    std::optional<std::uint64_t> index;
    float x = 0;
    float y = 0;
};
}  // namespace action

using ListAction =
    std::variant<action::RowClicked, action::SelectAll, action::MoveFocus,
                 action::MoveUp, action::MoveDown, action::Remove,
                 action::RemoveFile, action::PreviewFile, action::PreviewFocused,
                 action::PreviewPage, action::SetExpanded, action::SetAllExpanded,
                 action::PageClicked, action::DropPages, action::RemovePage, action::MoveRow,
                 action::DropFiles, action::SortBy, action::Unlock>;

void apply_list_action(CombineState& state, const ListAction& action);

// Sorts stably by the column (0 name, 1 pages, 2 size, 3 modified, 4 warnings) in the order
// (1 ascending, 0 descending), ties by name ascending; records no undo step.
void sort_files(CombineState& state, std::uint8_t column, std::uint8_t order);
// Moves the entries, keeping their order, to stand before the entry at `target`.
void move_entries(CombineState& state, const std::set<std::uint64_t>& ids, std::uint64_t target);
void open_unlock_card(CombineState& state, std::vector<std::uint64_t> ids, float x, float y);
// The page cards of the expanded entries, in the grid's order.
std::vector<PageKey> page_tiles(const CombineState& state);

}  // namespace folionix::ui::combine
