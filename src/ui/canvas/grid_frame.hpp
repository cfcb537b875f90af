#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/canvas/tools/page_grid_drop.hpp"

// The frame around the organise grid: its keys, its zoom with the cell under the pointer kept in
// place.
namespace folionix::ui::canvas {

inline constexpr float grid_zoom_min = 0.5f;
inline constexpr float grid_zoom_max = 3.0f;

// The selected pages in ascending order; the current page alone when nothing is selected.
std::vector<std::uint64_t> grid_selection_list(const std::set<std::uint64_t>& selection,
                                               std::uint64_t current_page);

// The grid's keys of one frame, already limited to an interactive view of a changeable document
// with no text field focused.
struct GridKeys {
    bool copy = false;
    bool cut = false;
    bool paste = false;
    bool erase = false;  // Delete or Backspace
    bool escape = false;
};

enum class GridClipboard : std::uint8_t { None, Copy, Cut, Paste };

struct GridKeyOutcome {
    GridClipboard clipboard = GridClipboard::None;
    std::optional<engine::EditOp> deletion;  // replaces whatever edit waited
    bool clear_selection = false;
};

// Paste wins over Copy and Cut in one frame; Delete never removes every page; Escape empties the
// selection after Delete took it.
GridKeyOutcome grid_keys(const GridKeys& keys, std::span<const std::uint64_t> selection_list,
                         std::uint64_t page_count);

// The grid zoom after this frame's input, or none when it does not change: a pinch or Ctrl+wheel
// factor over the grid (not while panning), else a shortcut's request; clamped to 0.5..3; a
// value that is not finite is ignored.
std::optional<float> next_grid_zoom(float zoom, float factor, bool pointer_inside, bool panning,
                                    std::optional<float> request);

// Where the grid scrolls after a zoom so that the cell in view stays in place: the cell under the
// pointer, else the first cell whose bottom lies below the grid's top edge: (page, its top below
// the grid's top edge).
struct GridScrollAnchor {
    std::uint64_t page = 0;
    float offset = 0;
    bool operator==(const GridScrollAnchor&) const = default;
};
std::optional<GridScrollAnchor> grid_zoom_anchor(std::span<const GridCell> cells,
                                                 const ScreenRect& grid,
                                                 std::optional<ScreenPoint> pointer);

}  // namespace folionix::ui::canvas
