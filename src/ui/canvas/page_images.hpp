#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/canvas/frame_requests.hpp"
#include "ui/canvas/wanted_renders.hpp"

// Which image of a page the canvas asks for at the display scale: the whole page at that scale
// while it fits a texture, otherwise a capped whole-page image plus detail tiles of the part in
// view at the display scale, so that pages stay sharp at any zoom.
namespace folionix::ui::canvas {

// A whole-page image never exceeds this side unless the device allows less.
inline constexpr std::uint32_t whole_page_side_limit = 4096;
// The longer side of a capped whole-page image.
inline constexpr std::uint32_t capped_page_side = 2048;

struct PageImagePlan {
    RenderWish whole;     // always a whole-page wish
    bool capped = false;  // the display scale needs detail tiles
};

// `width` and `height` are the page's displayed size in points; `held_key` the key of the image
// the tab already holds for the page, if any: a capped plan keeps a finer held image.
PageImagePlan plan_page_image(std::uint64_t page, float width, float height, float display_scale,
                              std::uint32_t max_texture_side, std::optional<std::uint64_t> held_key);

// The side of the square detail tiles of a page of `pixels` at `display_scale`.
std::uint32_t tile_size(float display_scale, PixelSize pixels, std::uint32_t max_texture_side);

// A range of page pixels, [x0, x1) × [y0, y1).
struct PixelRange {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The tiles covering `visible` of a page of `pixels` at the display scale, nearest the middle of
// the range first. Column and row count tiles of `tile_size` from the top-left corner.
std::vector<RenderWish> tile_wishes(std::uint64_t page, float display_scale, PixelSize pixels,
                                    std::uint32_t size, const PixelRange& visible);

// The pixel origin of a tile request's column and row for a page of `width` × `height` points.
struct TileOrigin {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};
TileOrigin tile_origin(const TileRequest& tile, float width, float height, float scale,
                       std::uint32_t max_texture_side);

}  // namespace folionix::ui::canvas
