#include "ui/canvas/grid_frame.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::canvas {

namespace {

constexpr double large_render_pixel_budget = 25'165'824;  // 24 Mi pixels
constexpr double reference_pixels = 307'200;               // 640 × 480
constexpr float thumbnail_box_width = 240;
constexpr float thumbnail_box_height = 320;

}  // namespace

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
    if (pointer_inside && std::isfinite(factor) && std::fabs(factor - 1) > 0.001f && !panning) {
        wanted = factor * zoom;
    } else if (request) {
        wanted = *request;
    }
    if (!wanted || !std::isfinite(*wanted)) return std::nullopt;
    const float clamped = std::clamp(*wanted, grid_zoom_min, grid_zoom_max);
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
        for (const GridCell& c : cells) {
            if (c.rect.max.y > grid.min.y) {
                chosen = &c;
                break;
            }
        }
    }
    if (chosen == nullptr) return std::nullopt;
    return GridScrollAnchor{chosen->page, chosen->rect.min.y - grid.min.y};
}

std::uint32_t ordinary_thumbnail_width(float width_points, float height_points, float scale) {
    const double w = std::max(width_points, 1.0f);
    const double h = std::max(height_points, 1.0f);
    const double t = std::ceil(w * std::min(thumbnail_box_width / w, thumbnail_box_height / h) *
                                   scale - 0.01);
    if (!std::isfinite(t)) return 1;
    return static_cast<std::uint32_t>(
        std::clamp(t, 1.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

float grid_large_render_scale(std::size_t thumbnails_wanted, float pixels_per_point) {
    std::uint64_t power = 1;
    while (power < thumbnails_wanted) power *= 2;
    const double budget = large_render_pixel_budget / static_cast<double>(power);
    const float ppp = std::clamp(std::isfinite(pixels_per_point) ? pixels_per_point : 1.0f, 0.25f, 4.0f);
    return std::min(ppp, static_cast<float>(0.98 * std::sqrt(budget / reference_pixels)));
}

std::vector<std::uint64_t> pages_keeping_large_renders(std::span<const ShownWidth> shown,
                                                       std::span<const engine::PageInfo> pages,
                                                       float scale) {
    std::vector<std::uint64_t> kept;
    for (const ShownWidth& s : shown) {
        if (s.page >= pages.size()) {
            kept.push_back(s.page);
            continue;
        }
        const engine::PageInfo& p = pages[s.page];
        if (0.9 * s.width > ordinary_thumbnail_width(p.width, p.height, scale)) kept.push_back(s.page);
    }
    return kept;
}

std::uint64_t grid_open_target(std::uint64_t page, std::uint64_t page_count) {
    return page_count == 0 ? 0 : std::min(page, page_count - 1);
}

}  // namespace folionix::ui::canvas
