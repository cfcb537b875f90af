#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/render_cache.hpp"

// Large images of organise-grid cells: a cell shown larger than the page's ordinary thumbnail
// asks for an image of its own size, and the grid's texture memory stays within the thumbnail
// budget by dropping every large image a cell no longer needs.
namespace folionix::ui::canvas {

// A page as a grid cell shows it this frame: its width on screen in pixels.
struct GridShownWidth {
    std::uint64_t page = 0;
    float width = 0;
    bool operator==(const GridShownWidth&) const = default;
};

enum class GridCellTexture : std::uint8_t { None, Thumbnail, Large };

struct GridCellImage {
    GridCellTexture drawn = GridCellTexture::None;
    bool shown_width = false;               // the cell's width counts as a shown width
    std::optional<RenderRequest> request;   // a large image asked for
};

// What a cell of page `page` draws and asks for, at `wanted_width` pixels. The ordinary
// thumbnail serves when it is at least 0.9 of that width; else a large image within 0.9 to 1.6
// of it serves without asking again, and any large image or thumbnail is drawn until a better
// one comes. Only a cell on screen asks.
GridCellImage grid_cell_image(const DocumentTab& tab, std::uint64_t page, float page_width,
                              float wanted_width, bool on_screen);

// Keeps the shown widths clearly larger than the page's ordinary thumbnail (by more than
// 1/0.9) and the requests of those pages, releases the large images of every other page, and
// appends the kept requests to the tab's render requests.
void keep_large_grid_renders(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                             float pixels_per_point, std::span<const GridShownWidth> shown,
                             std::span<const RenderRequest> requests);

}  // namespace folionix::ui::canvas
