/*
 * Decides at which scale a page is rendered and how a closer view is cut into tiles. A page that
 * fits the size limit gets one image at the display scale; a larger one gets a capped image, and
 * tiles at the display scale can be requested for the visible range. Tile size is worked out from
 * scale, page pixels and device limit, and `tile_origin` repeats that sum, so requesting and
 * placing must use the same inputs.
 */
#include "ui/canvas/page_images.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::canvas {

namespace {

// A limit of 0 means that none is given and falls back to the whole-page limit.
std::uint32_t device_side(std::uint32_t max_texture_side) {
    return max_texture_side == 0 ? whole_page_side_limit : max_texture_side;
}

std::uint64_t distance(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

}  // namespace

PageImagePlan plan_page_image(std::uint64_t page, float width, float height, float display_scale,
                              std::uint32_t max_texture_side,
                              std::optional<std::uint64_t> held_key) {
    const std::uint32_t device = device_side(max_texture_side);
    const float longer = std::max({width, height, 1.0f});
    const float limit = static_cast<float>(std::min(device, whole_page_side_limit));
    PageImagePlan plan;
    plan.whole.page = page;
    // Written as a negation so that a scale that is not a number takes this uncapped branch too.
    if (!(longer * display_scale > limit)) {
        plan.whole.scale = display_scale;
        plan.whole.key = render_key_for(display_scale);
        return plan;
    }
    plan.capped = true;
    float scale = static_cast<float>(std::min(device, capped_page_side)) / longer;
    std::uint64_t key = render_key_for(scale);
    // A finer image already held is kept rather than replaced by a coarser one.
    if (held_key && static_cast<double>(*held_key) / 65536.0 >= scale) {
        // The key is the scale in steps of 1/65536, so 98304 stands for 1.5. Key and scale are
        // replaced together to keep describing the same image.
        key = *held_key;
        scale = static_cast<float>(static_cast<double>(*held_key) / 65536.0);
    }
    plan.whole.scale = scale;
    plan.whole.key = key;
    return plan;
}

std::uint32_t tile_size(float display_scale, PixelSize pixels, std::uint32_t max_texture_side) {
    const bool normal = std::isnormal(display_scale) && display_scale > 0;
    // Grows with the zoom between the two bounds: scale 12 gives 2048.
    const double t = normal ? std::clamp(display_scale / 6.0 * 1024.0, 1024.0, 4096.0) : 1024.0;
    // A quarter of the longer side keeps the tile count down: 10000 pixels give 2500.
    const double q = std::min(std::ceil(std::max(pixels.width, pixels.height) / 4.0), 4096.0);
    double size = std::max(t, q);
    size = std::min(size, static_cast<double>(device_side(max_texture_side)));
    // The floor of 64 comes last, so it wins even over a smaller device limit.
    return static_cast<std::uint32_t>(std::max(size, 64.0));
}

std::vector<RenderWish> tile_wishes(std::uint64_t page, float display_scale, PixelSize pixels,
                                    std::uint32_t size, const PixelRange& visible) {
    std::vector<RenderWish> wishes;
    if (size == 0 || visible.x1 <= visible.x0 || visible.y1 <= visible.y0) return wishes;
    const std::uint64_t key = render_key_for(display_scale);
    const std::uint64_t centre_x = (std::uint64_t{visible.x0} + visible.x1) / 2;
    const std::uint64_t centre_y = (std::uint64_t{visible.y0} + visible.y1) / 2;
    struct Cell {
        std::uint32_t column, row;
        std::uint64_t distance;
    };
    std::vector<Cell> cells;
    // The range's ends are exclusive, hence the - 1: with tiles of 1024, x from 1000 to 2048
    // covers columns 0 and 1. The middle is 1524, so column 1, centred on 1536, comes before
    // column 0, centred on 512.
    for (std::uint32_t row = visible.y0 / size; row <= (visible.y1 - 1) / size; ++row) {
        for (std::uint32_t column = visible.x0 / size; column <= (visible.x1 - 1) / size; ++column) {
            const std::uint64_t cx = std::uint64_t{column} * size + size / 2;
            const std::uint64_t cy = std::uint64_t{row} * size + size / 2;
            cells.push_back({column, row, distance(cx, centre_x) + distance(cy, centre_y)});
        }
    }
    // The middle of the view sharpens first.
    std::ranges::stable_sort(cells, {}, &Cell::distance);
    for (const Cell& cell : cells) {
        const std::uint64_t x = std::uint64_t{cell.column} * size;
        const std::uint64_t y = std::uint64_t{cell.row} * size;
        // Cells past the page's edge are dropped, which also keeps the unsigned subtractions below
        // from wrapping.
        if (x >= pixels.width || y >= pixels.height) continue;
        TileRequest tile;
        tile.column = static_cast<std::int32_t>(cell.column);
        tile.row = static_cast<std::int32_t>(cell.row);
        // The last tile is cut to the page: at 2500 pixels wide, column 2 starts at 2048 and is
        // 452 wide.
        tile.width = static_cast<std::uint32_t>(std::min<std::uint64_t>(pixels.width - x, size));
        tile.height = static_cast<std::uint32_t>(std::min<std::uint64_t>(pixels.height - y, size));
        wishes.push_back({page, key, display_scale, tile});
    }
    return wishes;
}

TileOrigin tile_origin(const TileRequest& tile, float width, float height, float scale,
                       std::uint32_t max_texture_side) {
    const std::uint32_t size = tile_size(scale, pixel_size(width, height, scale), max_texture_side);
    const auto at = [&](std::int32_t index) {
        // Negative indices count as 0, and the product is taken in 64 bits and capped, so a huge
        // index cannot wrap round to a small offset.
        const std::uint64_t v = std::uint64_t(std::max(index, 0)) * size;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::uint32_t>::max()));
    };
    return {at(tile.column), at(tile.row)};
}

}  // namespace folionix::ui::canvas
