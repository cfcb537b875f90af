#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/screen_geometry.hpp"

// Dragging cards of the page grid: which pages travel, where they land, and the one operation
// a drop queues.
namespace folionix::ui::canvas {

// One card built this frame.
struct GridCell {
    std::uint64_t page = 0;
    ScreenRect rect;
    bool operator==(const GridCell&) const = default;
};

// The insertion index a point names: before the nearest card when left of its centre, else
// after it; none without cards.
std::optional<std::uint64_t> grid_insert_index(std::span<const GridCell> cells, ScreenPoint p);

// The pages a drag of `page`'s card carries. An unselected page travels alone and becomes the
// selection and its anchor.
std::vector<std::uint64_t> start_page_drag(std::uint64_t page, std::set<std::uint64_t>& selection,
                                           std::optional<std::uint64_t>& anchor);

// What a drop leaves: the operation (none when the block lands on its own place) and the
// selection where the pages will be.
struct PageDrop {
    std::optional<engine::EditOp> operation;
    std::optional<std::set<std::uint64_t>> selection;
};
PageDrop drop_pages(std::span<const std::uint64_t> dragged, std::uint64_t insert_index, bool copy);

// The drop line: x and the vertical run; none without cards.
struct DropLine {
    float x = 0;
    float top = 0;
    float bottom = 0;
    bool operator==(const DropLine&) const = default;
};
std::optional<DropLine> grid_drop_line(std::span<const GridCell> cells, std::uint64_t insert_index);

// What follows the pointer while pages are dragged: the copy badge (a plus in a circle, only
// when the drop copies) and the corner of the count label, moved clear of the badge.
struct DragMarks {
    std::optional<ScreenPoint> copy_badge;  // the circle's centre
    ScreenPoint label;                      // the label's top-left corner
    bool operator==(const DragMarks&) const = default;
};
DragMarks grid_drag_marks(ScreenPoint pointer, bool copy);

// One insert point between cards: a plus button on a card's left edge (or after the last page).
struct GridInsertPoint {
    std::uint64_t index = 0;  // where inserted files go
    ScreenPoint centre;
    float line_height = 0;
    std::string tooltip;
    bool operator==(const GridInsertPoint&) const = default;
};
// The insert points of the built cards; none while panning, dragging or when pages may not be
// organised. `label_of` gives a page's label text.
std::vector<GridInsertPoint> grid_insert_points(
    std::span<const GridCell> cells, std::uint64_t page_count, float cell_height, bool shown,
    const std::function<std::string(std::uint64_t)>& label_of);

// "1 page" / "{n} pages", translated with the language's plural forms.
std::string dragged_pages_label(std::size_t count);

}  // namespace folionix::ui::canvas
