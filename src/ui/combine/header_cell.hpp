#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <imgui.h>

#include "ui/theme/theme.hpp"

// One cell of the combine-files table's header row: a click asks to sort by its column, dragging
// it onto another cell moves the column, and its context menu resets the columns. The cell
// changes nothing itself; it reports what the user asked for to the table that owns it.
namespace folionix::ui::combine {

enum class Column : std::uint8_t { FileName = 0, Pages = 1, Size = 2, Modified = 3, Warnings = 4 };

// The English title of a column id; any unknown id is the file name.
std::string_view column_title_english(std::uint8_t column);
// The title as shown, in the interface language.
std::string_view column_title(Column column);

// The column the table is sorted by and its direction; the table passes nothing when unsorted.
struct SortState {
    Column column = Column::FileName;
    bool ascending = true;
    bool operator==(const SortState&) const = default;
};

struct SortRequest {
    Column column = Column::FileName;
    bool operator==(const SortRequest&) const = default;
};
// `dragged` dropped on the cell of `target`; `after` when on its right half.
struct MoveRequest {
    Column dragged = Column::FileName;
    Column target = Column::FileName;
    bool after = false;
    bool operator==(const MoveRequest&) const = default;
};
struct ResetRequest {
    bool operator==(const ResetRequest&) const = default;
};
using HeaderAction = std::variant<SortRequest, MoveRequest, ResetRequest>;

// Appearance, in points.
inline constexpr float header_title_inset = 4;
inline constexpr float header_title_points = 12.5f;  // the "medium" family
inline constexpr float header_fill_radius = 4;
inline constexpr float header_mark_size = 12;
inline constexpr float header_mark_offset = 14;  // from the end of the title to the mark's centre
inline constexpr float header_drop_line_width = 2.5f;
inline constexpr float header_drop_clip_growth = 3;

// The drag payload type under which a dragged column travels between cells.
inline constexpr const char* column_payload_type = "folionix-column";

bool is_sorted(Column cell, const std::optional<SortState>& sort);
// "chevron-up" or "chevron-down" for the sorted cell, nothing for the others.
std::optional<std::string_view> sort_mark(Column cell, const std::optional<SortState>& sort);
// What assistive output and the automation channel call the cell: the title, and the direction
// when the table is sorted by it.
std::string accessible_label(std::string_view title, Column cell,
                             const std::optional<SortState>& sort);

// True when a pointer at `pointer_x` lies strictly right of the cell's centre; an unknown
// pointer counts as the left half.
bool right_half(float cell_x0, float cell_x1, std::optional<float> pointer_x);

enum class HeaderFill : std::uint8_t { None, Hover, Pressed };
// Dragged from this cell, or pressed: the pressed fill; hovered: the hover fill.
HeaderFill header_fill(bool being_dragged, bool held, bool hovered);

// What happened on one cell in one frame, as the toolkit reported it.
struct CellEvents {
    bool released_over = false;     // a pointer button was released over the cell
    std::optional<Column> payload;  // the column being dragged, when there is one
    std::optional<float> pointer_x;
    bool reset_chosen = false;  // "Reset columns" chosen in the context menu
    bool activated = false;     // primary click or keyboard activation
};

// The action one cell reports, a later kind replacing an earlier one: drop, then reset, then
// sort. A column dropped on its own cell reports nothing.
std::optional<HeaderAction> cell_action(Column cell, float cell_x0, float cell_x1,
                                        const CellEvents& events);

// Writes a produced action into the row's slot; leaves the slot alone otherwise.
void report(std::optional<HeaderAction>& slot, const std::optional<HeaderAction>& produced);

// Paints the named icon of the built-in set as a square of `side` points centred in the box,
// tinted. The window owns the icon textures, so the table hands its painter down to the cell.
using IconPainter = void (*)(ImDrawList& painter, ImVec2 box_min, ImVec2 box_max,
                             std::string_view name, float side, ImU32 tint);

// Draws the cell over the whole content region of the current (child) area and handles its
// input for this frame. The sort mark is the set's "chevron-up" or "chevron-down" icon, painted
// by `paint_icon` (no mark without one).
void header_cell(const theme::Palette& palette, Column column, const std::optional<SortState>& sort,
                 std::optional<HeaderAction>& slot, IconPainter paint_icon);

}  // namespace folionix::ui::combine
