#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/render_cache.hpp"

// What the page view asks to have rendered after drawing a frame: its wishes plus the
// neighbours of a page-at-a-time view, the tiles it still needs, and the page texts it lacks.
namespace folionix::ui::canvas {

// Tiles made for other zoom levels that may stay near the current page.
inline constexpr std::size_t other_zoom_tile_limit = 64;
inline constexpr std::uint64_t other_zoom_tile_budget = std::uint64_t{128} << 20;
// Prefetched neighbours are rendered whole; beyond this longer side they are shrunk.
inline constexpr std::uint32_t prefetch_side_limit = 4096;
inline constexpr std::uint32_t prefetch_shrunk_side = 2048;

// One wanted page image or tile, as the page canvas records it while drawing.
struct RenderWish {
    std::uint64_t page = 0;
    std::uint64_t key = 0;
    float scale = 1;
    std::optional<TileRequest> tile;

    bool operator==(const RenderWish&) const = default;
};

// The render key of a scale: the scale in units of 1/65536.
std::uint64_t render_key_for(float scale);

struct FrameRenderInput {
    float render_scale = 1;  // pixels per page unit
    std::uint64_t render_key = 0;
    std::vector<RenderWish> wishes;      // from the page canvas
    std::vector<std::uint64_t> visible;  // pages drawn, in order
    double now = 0;                      // input clock seconds
    std::uint32_t max_texture_side = 16384;
    bool hand_tool = false;
};

// The pages just before and after the shown ones, when the view shows a page or spread at a
// time; appended to the wishes.
void add_neighbour_wishes(const DocumentTab& tab, std::span<const engine::PageInfo> pages,
                          FrameRenderInput& input);

// Removes tiles far from the current page or of zoom levels no longer wanted.
void retain_tiles(DocumentTab& tab, const FrameRenderInput& input);

// The frame's step: prefetch, wish order, tile retention, and the tab's request list and
// visible pages replaced.
void settle_render_requests(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                            FrameRenderInput input);

}  // namespace folionix::ui::canvas
