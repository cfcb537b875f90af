/*
 * Decides what the organise grid does with a frame's keys and zoom input, without changing any tab
 * state itself. Each function works from its arguments and returns a value for the caller to
 * apply; an empty optional means there is nothing to apply.
 */
#include "ui/canvas/grid_frame.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::canvas {

std::vector<std::uint64_t> grid_selection_list(const std::set<std::uint64_t>& selection,
                                               std::uint64_t current_page) {
    if (selection.empty()) return {current_page};
    return {selection.begin(), selection.end()};
}

GridKeyOutcome grid_keys(const GridKeys& keys, std::span<const std::uint64_t> selection_list,
                         std::uint64_t page_count) {
    GridKeyOutcome out;
    if (keys.copy || keys.cut) out.clipboard = keys.cut ? GridClipboard::Cut : GridClipboard::Copy;
    if (keys.paste) out.clipboard = GridClipboard::Paste;
    // The selection must be smaller than the document: 2 of 3 pages can be deleted, 3 of 3 produce
    // no edit.
    if (keys.erase && !selection_list.empty() && selection_list.size() < page_count) {
        out.deletion = engine::EditOp{engine::EditOp::DeletePages{
            engine::PageList(selection_list.begin(), selection_list.end())}};
    }
    out.clear_selection = keys.escape;
    return out;
}

std::optional<float> next_grid_zoom(float zoom, float factor, bool pointer_inside, bool panning,
                                    std::optional<float> request) {
    std::optional<float> wanted;
    // Factors within 0.001 of 1 count as no pinch, which lets a shortcut's request through.
    if (pointer_inside && std::isfinite(factor) && std::fabs(factor - 1) > 0.001f && !panning) {
        wanted = factor * zoom;
    } else if (request) {
        wanted = *request;
    }
    if (!wanted || !std::isfinite(*wanted)) return std::nullopt;
    const float clamped = std::clamp(*wanted, grid_zoom_min, grid_zoom_max);
    // At zoom 3, a factor of 1.2 gives 3.6, is clamped back to 3 and reports no change.
    if (clamped == zoom) return std::nullopt;
    return clamped;
}

std::optional<GridScrollAnchor> grid_zoom_anchor(std::span<const GridCell> cells,
                                                 const ScreenRect& grid,
                                                 std::optional<ScreenPoint> pointer) {
    const GridCell* chosen = nullptr;
    if (pointer && grid.contains(*pointer)) {
        for (const GridCell& c : cells) {
            if (c.rect.contains(*pointer)) {
                chosen = &c;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        // Takes the first match in span order, so the cells must run from top to bottom.
        for (const GridCell& c : cells) {
            if (c.rect.max.y > grid.min.y) {
                chosen = &c;
                break;
            }
        }
    }
    if (chosen == nullptr) return std::nullopt;
    // The offset is negative when the cell starts above the grid's top edge.
    return GridScrollAnchor{chosen->page, chosen->rect.min.y - grid.min.y};
}

}  // namespace folionix::ui::canvas
