/*
 * Chooses the texture for each organise-grid cell and manages the large images held in
 * tab.grid_renders. grid_cell_image reads the tab and may return a request;
 * keep_large_grid_renders then takes the collected widths and requests, frees images and queues
 * the requests that remain.
 */
#include "ui/canvas/grid_renders.hpp"

#include <algorithm>
#include <set>

#include "ui/canvas/wanted_renders.hpp"

namespace folionix::ui::canvas {

GridCellImage grid_cell_image(const DocumentTab& tab, std::uint64_t page, float page_width,
                              float wanted_width, bool on_screen) {
    GridCellImage out;
    const auto thumbnail = tab.thumbnail_renders.find(page);
    const bool has_thumbnail =
        thumbnail != tab.thumbnail_renders.end() && thumbnail->second.texture;
    // For a cell 200 pixels wide, a thumbnail of 180 or more ends the choice here, with no shown
    // width reported.
    if (has_thumbnail &&
        static_cast<float>(thumbnail->second.texture->width) >= 0.9f * wanted_width) {
        out.drawn = GridCellTexture::Thumbnail;
        return out;
    }
    const auto large = tab.grid_renders.find(page);
    const bool has_large = large != tab.grid_renders.end() && large->second.texture;
    out.drawn = has_large       ? GridCellTexture::Large
                : has_thumbnail ? GridCellTexture::Thumbnail
                                : GridCellTexture::None;
    if (!on_screen) return out;
    out.shown_width = true;
    if (has_large && wanted_width > 0) {
        // For a wanted width of 500, a large image from 450 to 800 pixels wide is kept without a
        // new request.
        const float ratio = static_cast<float>(large->second.pixel_width) / wanted_width;
        if (ratio >= 0.9f && ratio <= 1.6f) return out;
    }
    // Asked again every frame while it is wanted: the scheduler hands the renderer a list that
    // is unchanged, so a render under way is never asked for twice.
    RenderRequest request;
    request.page = page;
    request.key = grid_key_bit;
    // The floor of 1 avoids dividing by zero; a page 600 wide shown at 900 pixels gets scale 1.5.
    request.scale = wanted_width / std::max(page_width, 1.0f);
    request.option = 1;
    out.request = request;
    return out;
}

void keep_large_grid_renders(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                             float pixels_per_point, std::span<const GridShownWidth> shown,
                             std::span<const RenderRequest> requests) {
    const float factor = thumbnail_factor(tab.thumbnails_wanted.size(), pixels_per_point);
    std::set<std::uint64_t> kept;
    for (const GridShownWidth& entry : shown) {
        // Without page information there is no thumbnail size to compare with, so the page's large
        // image stays.
        if (entry.page >= pages.size()) {
            kept.insert(entry.page);
            continue;
        }
        const engine::PageInfo& page = pages[entry.page];
        const std::uint32_t ordinary = thumbnail_pixels(page.width, page.height, factor).width;
        // Uses the same 0.9 as grid_cell_image: with an ordinary width of 180, only cells wider
        // than 200 keep a large image.
        if (0.9f * entry.width > static_cast<float>(ordinary)) kept.insert(entry.page);
    }
    std::erase_if(tab.grid_renders, [&](const auto& e) { return !kept.contains(e.first); });
    // These are appended, while settle_render_requests replaces the whole list, so calling that
    // afterwards would discard them.
    for (const RenderRequest& request : requests) {
        if (kept.contains(request.page)) tab.render_requests.push_back(request);
    }
}

}  // namespace folionix::ui::canvas
