#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/screen_geometry.hpp"

// Where the pages of a tab lie in the scrolled content at the tab's zoom, and how the fit modes
// choose that zoom. Rebuilt every frame from the page sizes, the zoom and the layout flags.
namespace folionix::ui::canvas {

// Screen points per PDF point at zoom 1 (96 / 72 per inch).
inline constexpr float points_to_screen = 1.3333334f;
inline constexpr float layout_page_gap = 14;
inline constexpr float layout_margin_y = 28;   // above the first row and below the last
inline constexpr float layout_margin_x = 70;   // least space left of a row
inline constexpr float content_reserve = 140;  // horizontal room beside the widest row
inline constexpr float fit_height_reserve = 56;
inline constexpr float least_fit_width = 100;

struct PageSize {
    float width = 0;
    float height = 0;

    bool operator==(const PageSize&) const = default;
};

struct PageLayout {
    float content_width = 0;
    std::vector<ScreenRect> page_rects;  // one per page, in page order, in content coordinates
    std::vector<std::uint64_t> spread_pages;
    std::vector<std::uint64_t> shown_pages;
    float shown_top = 0;
    float shown_height = 0;
    bool spread_fits = false;
};

// The zoom a fit mode gives for a reference page size and 1 or 2 pages per row; `Manual` keeps
// `kept_zoom`. Always within the zoom limits.
float fit_zoom(float view_width, float view_height, FitMode mode, PageSize reference,
               int pages_per_row, float kept_zoom);

// The pages of the spread that holds the current page.
std::vector<std::uint64_t> spread_pages(std::uint64_t page_count, const DocumentTab& tab);

// A page's displayed size as the view turns it.
PageSize turned_size(const engine::PageInfo& page, std::uint16_t view_rotation);

// The page size the fit modes fit: the largest page when pages follow each other on screen, else
// the current page.
PageSize reference_size(const DocumentTab& tab, std::span<const engine::PageInfo> pages);

// The point to keep in place when the zoom changes: the page part at the top of the previous
// frame's view, put at half the view's width.
ZoomAnchor kept_position(const DocumentTab& tab, float view_width);

// The frame's layout step: stores the view size and the fitted zoom on the tab, keeps the
// reading position across a zoom change and lays every page out.
PageLayout layout_pages(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                        const ScreenRect& available);

}  // namespace folionix::ui::canvas
