/*
 * Places a document's pages in the scrolled content and works out which part of it the view shows.
 * layout_pages runs the sequence: it fits the zoom to a reference size, notes the reading position
 * if that changed the zoom, then sets out rows from the top down. kept_position reads view_rect
 * and page_rects from the tab, which this code does not update; the new rectangles go back to the
 * caller in a PageLayout.
 */
#include "ui/canvas/page_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui_services/spread_pages.hpp"

namespace folionix::ui::canvas {

namespace {

// A change of zoom smaller than this is rounding, not a change the reader should notice.
constexpr float zoom_change_to_keep = 0.0001f;

// Width and height are maximised separately, so the result may match no page: 600 × 800 and 800 ×
// 600 give 800 × 800. Starting from 1 × 1 keeps an empty document from giving fit_zoom a zero
// divisor.
PageSize largest_turned_size(std::span<const engine::PageInfo> pages, std::uint16_t rotation) {
    PageSize largest{1, 1};
    for (const engine::PageInfo& page : pages) {
        const PageSize size = turned_size(page, rotation);
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    return largest;
}

// Rows of pages: single pages, or pairs with the cover alone first when asked for.
std::vector<std::pair<std::size_t, std::size_t>> layout_rows(std::size_t count, bool two_page,
                                                             bool cover) {
    // Five pages in pairs with a cover give (0, 1), (1, 2), (3, 2); four give (0, 1), (1, 2), (3,
    // 1), the last row being cut short. No row is empty, which layout_pages relies on when it
    // takes count - 1.
    std::vector<std::pair<std::size_t, std::size_t>> rows;  // first page, pages in the row
    std::size_t next = 0;
    if (two_page && cover && count > 0) {
        rows.emplace_back(0, 1);
        next = 1;
    }
    const std::size_t per_row = two_page ? 2 : 1;
    for (; next < count; next += per_row)
        rows.emplace_back(next, std::min(per_row, count - next));
    return rows;
}

}  // namespace

float fit_zoom(float view_width, float view_height, FitMode mode, PageSize reference,
               int pages_per_row, float kept_zoom) {
    const float n = static_cast<float>(pages_per_row);
    const float available_width = std::max(view_width - content_reserve, least_fit_width);
    // The reserve equals twice layout_margin_y, so a row fitted by height fills the view together
    // with its two margins. A view lower than the reserve gives a negative zoom, which the final
    // clamp raises.
    const float available_height = view_height - fit_height_reserve;
    // In a view 1000 wide, pages 600 points wide give 860 / 800 = 1.075 for one per row and 846 /
    // 1600, about 0.53, for two.
    const float by_width =
        (available_width - layout_page_gap * (n - 1)) / (reference.width * points_to_screen * n);
    const float by_height = available_height / (reference.height * points_to_screen);
    float zoom = kept_zoom;
    switch (mode) {
        case FitMode::FitWidth:
            zoom = by_width;
            break;
        case FitMode::FitPage:
            zoom = std::min(by_width, by_height);
            break;
        case FitMode::FitHeight:
            zoom = by_height;
            break;
        case FitMode::Manual:
            break;
    }
    // A page of no size gives 0 / 0; the zoom then stays as it was.
    if (std::isnan(zoom))
        zoom = std::isnan(kept_zoom) ? 1.0f : kept_zoom;
    // NaN has to be gone by now, since clamp would pass it through. Manual zoom is clamped as
    // well.
    return std::clamp(zoom, min_zoom, max_zoom);
}

std::vector<std::uint64_t> spread_pages(std::uint64_t page_count, const DocumentTab& tab) {
    return spread_pages(page_count, tab.current_page, tab.two_page, tab.cover_page);
}

PageSize turned_size(const engine::PageInfo& page, std::uint16_t view_rotation) {
    // Quarter turns swap the sides; 180 and unexpected values keep them.
    if (view_rotation == 90 || view_rotation == 270)
        return {page.height, page.width};
    return {page.width, page.height};
}

PageSize reference_size(const DocumentTab& tab, std::span<const engine::PageInfo> pages) {
    // Turning to a page of another size can therefore change a fitted zoom here, while the other
    // modes share one size for the whole document. A current page out of range also falls back to
    // that shared size.
    if (!tab.two_page && !tab.continuous && tab.current_page < pages.size()) {
        return turned_size(pages[tab.current_page], tab.view_rotation);
    }
    return largest_turned_size(pages, tab.view_rotation);
}

ZoomAnchor kept_position(const DocumentTab& tab, float view_width) {
    const float top = tab.view_rect.min.y;
    const ScreenPoint in_view_centre{view_width / 2, 0};
    // First choice is the page crossing the view's top edge: for a page from 100 to 900 and a top
    // of 300 the fraction is 0.25.
    for (const auto& [page, rect] : tab.page_rects) {
        if (rect.min.y <= top && top < rect.max.y) {
            const float height = rect.height();
            const float fraction =
                height > 0 ? std::clamp((top - rect.min.y) / height, 0.0f, 1.0f) : 0.0f;
            return {page, {0.5f, fraction}, in_view_centre};
        }
    }
    // The top edge lies in a margin or gap, so the next page keeps its present distance from it: a
    // page at 28 with the view at 0 stays 28 down.
    for (const auto& [page, rect] : tab.page_rects) {
        if (rect.min.y >= top) {
            return {page, {0.5f, 0}, {view_width / 2, std::max(rect.min.y - top, 0.0f)}};
        }
    }
    // The view starts at or below the last page's end here, so the offset comes out as 0.
    if (!tab.page_rects.empty()) {
        const auto& [page, rect] = tab.page_rects.back();
        return {page, {0.5f, 1}, {view_width / 2, std::max(rect.max.y - top, 0.0f)}};
    }
    return {tab.current_page, {0.5f, 0}, {view_width / 2, layout_margin_y}};
}

PageLayout layout_pages(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                        const ScreenRect& available) {
    const float view_width = available.width();
    const float view_height = available.height();
    tab.view_size = {view_width, view_height};

    const int per_row = tab.two_page ? 2 : 1;
    const float start_zoom = tab.zoom;
    tab.zoom = fit_zoom(view_width, view_height, tab.fit_mode, reference_size(tab, pages), per_row,
                        tab.zoom);
    // A waiting anchor, scroll or destination already settles where the view goes, so it must not
    // be overwritten.
    const bool request_waiting = tab.zoom_anchor || tab.pending_scroll || tab.pending_destination;
    if (tab.has_laid_out && !request_waiting &&
        std::abs(tab.zoom - start_zoom) > zoom_change_to_keep) {
        tab.zoom_anchor = kept_position(tab, view_width);
    }

    const float scale = tab.zoom * points_to_screen;
    const bool follow_all = tab.two_page || tab.continuous;
    float widest = 0;
    if (follow_all) {
        for (const engine::PageInfo& page : pages) {
            widest = std::max(widest, turned_size(page, tab.view_rotation).width);
        }
    } else if (!pages.empty()) {
        widest = turned_size(pages[std::min<std::size_t>(tab.current_page, pages.size() - 1)],
                             tab.view_rotation)
                     .width;
    }

    PageLayout layout;
    // At an unclamped fitted width this comes back to the view's width: 860 of page plus 140 is
    // 1000. The gap inside a pair comes out of the reserve.
    layout.content_width = std::max(view_width, per_row * (widest * scale) + content_reserve);
    const float content_width = layout.content_width;
    layout.page_rects.resize(pages.size());
    float y = layout_margin_y;
    const auto rows = layout_rows(pages.size(), tab.two_page, tab.cover_page);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto [first, count] = rows[r];
        // The row is measured before it is placed, because centring needs its full width and
        // height.
        float row_height = 0;
        float row_width = layout_page_gap * static_cast<float>(count - 1);
        for (std::size_t i = first; i < first + count; ++i) {
            const PageSize size = turned_size(pages[i], tab.view_rotation);
            row_height = std::max(row_height, size.height * scale);
            row_width += size.width * scale;
        }
        // The cover stands where a right-hand page stands.
        float x = (tab.two_page && tab.cover_page && r == 0)
                      ? std::max(content_width / 2 + layout_page_gap / 2, layout_margin_x)
                      : std::max(layout_margin_x, (content_width - row_width) / 2);
        for (std::size_t i = first; i < first + count; ++i) {
            const PageSize size = turned_size(pages[i], tab.view_rotation);
            const float w = size.width * scale;
            const float h = size.height * scale;
            // In a pair of heights 800 and 600 the shorter page starts 100 lower.
            const float top = tab.two_page ? y + (row_height - h) / 2 : y;
            layout.page_rects[i] = {{x, top}, {x + w, top + h}};
            x += w + layout_page_gap;
        }
        // Rows stack in one column even when a single spread is shown; shown_top then picks out
        // its part.
        y += row_height + layout_page_gap;
    }

    layout.spread_pages = spread_pages(pages.size(), tab);
    if (tab.continuous) {
        layout.shown_pages.resize(pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i)
            layout.shown_pages[i] = i;
        layout.shown_top = 0;
        float bottom = 0;
        for (const ScreenRect& rect : layout.page_rects)
            bottom = std::max(bottom, rect.max.y);
        layout.shown_height = bottom + layout_margin_y;
    } else {
        layout.shown_pages = layout.spread_pages;
        // Infinity lets the first page's top win the min. With an empty spread it would remain,
        // hence the reset to 0 below.
        float top = std::numeric_limits<float>::infinity();
        float bottom = 0;
        for (const std::uint64_t page : layout.spread_pages) {
            top = std::min(top, layout.page_rects[page].min.y);
            bottom = std::max(bottom, layout.page_rects[page].max.y);
        }
        if (layout.spread_pages.empty())
            top = 0;
        layout.shown_top = top - layout_margin_y;
        layout.shown_height = bottom - top + 2 * layout_margin_y;
        // The 1 absorbs rounding, since a spread fitted by height comes out at the view height
        // itself.
        layout.spread_fits = layout.shown_height <= view_height + 1;
    }
    tab.has_laid_out = true;
    return layout;
}

}  // namespace folionix::ui::canvas
