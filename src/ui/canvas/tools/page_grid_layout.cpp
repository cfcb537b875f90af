/*
 * Places the cards of the page grid and the parts inside each card, working only from the values
 * passed in. The card size follows from the zoom, and grid_layout derives columns, rows and the
 * centring offset from it. That layout then turns a page index into a card rectangle, a visible
 * band into rows and a page into a scroll offset. A card rectangle in turn gives the places of
 * thumbnail and label. Nothing is remembered between calls, so a new width, page count or card
 * size needs a new layout.
 */
#include "ui/canvas/tools/page_grid_layout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/utf8.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float thumbnail_top = 16;
constexpr float thumbnail_bottom = 72;
constexpr float thumbnail_sides = 32;
constexpr float thumbnail_sides_by_badge = 60;
constexpr std::size_t label_characters = 160;
constexpr std::string_view label_ellipsis = "…";

// The sides become divisors in fitted_thumbnail, so zero, negative, infinite and NaN sizes all
// turn into 1.
float grid_page_side(float side) {
    return std::isfinite(side) ? std::max(side, 1.0f) : 1.0f;
}

ScreenRect fitted_thumbnail(const ScreenRect& area, float width, float height, float side_reserve) {
    // The smaller ratio wins, so both sides fit and the page keeps its proportions.
    const float scale = std::min(std::max(area.width() - side_reserve, 1.0f) / width,
                                 std::max(area.height(), 1.0f) / height);
    const ScreenPoint c = area.centre();
    const float w = width * scale;
    const float h = height * scale;
    return {{c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y + h / 2}};
}

}  // namespace

bool grid_rects_overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

ScreenPoint grid_cell_size(float zoom) {
    return {44 + 146 * zoom, 88 + 194 * zoom};
}

ScreenRect GridLayout::card(ScreenPoint origin, std::size_t page) const {
    // Divides by the column count, which must not be 0; grid_layout keeps it at 1 or more.
    const std::size_t row = page / columns;
    const std::size_t column = page % columns;
    const ScreenPoint min{origin.x + x_offset + static_cast<float>(column) * cell.x,
                          origin.y + static_cast<float>(row) * cell.y};
    return {min, {min.x + cell.x, min.y + cell.y}};
}

GridLayout grid_layout(float available_width, std::size_t page_count, ScreenPoint cell) {
    GridLayout layout;
    layout.cell = cell;
    layout.page_count = page_count;
    const float fit = std::floor((available_width - grid_side_reserve) / cell.x);
    // A NaN or infinite quotient must not reach the cast. Width 1000 with cards 190 wide gives 960
    // / 190, so 5 columns and an offset of (1000 - 950) / 2 = 25.
    layout.columns = std::isfinite(fit) && fit > 1 ? static_cast<std::size_t>(fit) : 1;
    layout.rows = (page_count + layout.columns - 1) / layout.columns;
    layout.x_offset = (available_width - static_cast<float>(layout.columns) * cell.x) / 2;
    return layout;
}

RowSpan grid_rows_to_build(const GridLayout& layout, float visible_top, float visible_bottom) {
    const auto rows = static_cast<double>(layout.rows);
    // With cards 282 high, a band from 600 to 1200 gives floor(580 / 282) - 1 = 1 and ceil(1180 /
    // 282) + 1 = 6, so rows [1, 6) if the grid has that many.
    const double first =
        std::floor(std::max(visible_top - grid_top_space, 0.0f) / layout.cell.y) - 1;
    const double end =
        std::ceil(std::max(visible_bottom - grid_top_space, 0.0f) / layout.cell.y) + 1;
    RowSpan span;
    // Clamped while still a double, as casting a negative value to std::size_t is undefined.
    span.first = static_cast<std::size_t>(std::clamp(first, 0.0, rows));
    span.end = static_cast<std::size_t>(std::clamp(end, 0.0, rows));
    span.end = std::max(span.end, span.first);
    return span;
}

float grid_scroll_to_page(const GridLayout& layout, std::size_t page, float view_height) {
    const ScreenRect card = layout.card({0, grid_top_space}, page);
    return std::max(card.centre().y - view_height / 2, 0.0f);
}

GridCardLook grid_card_look(bool selected, bool hovered, bool selection_empty, bool current) {
    using Background = GridCardLook::Background;
    const bool highlighted = selected || (selection_empty && current);
    return {highlighted ? Background::Highlight : hovered ? Background::Hover : Background::None,
            selected};
}

ScreenRect grid_thumbnail_rect(const ScreenRect& card, float page_width, float page_height) {
    const float w = grid_page_side(page_width);
    const float h = grid_page_side(page_height);
    const ScreenRect area{{card.min.x, card.min.y + thumbnail_top},
                          {card.max.x, card.max.y - thumbnail_bottom}};
    const ScreenRect badge{{card.min.x + 4, card.min.y + 4}, {card.min.x + 32, card.min.y + 32}};
    const ScreenRect first = fitted_thumbnail(area, w, h, thumbnail_sides);
    // The first fit leaves 16 at each side, the second 30. In a 190 x 282 card a square page first
    // fits at 158 x 158 with its top at 34, below the badge's end at 32, and keeps that size.
    return grid_rects_overlap(first, badge) ? fitted_thumbnail(area, w, h, thumbnail_sides_by_badge)
                                            : first;
}

ScreenRect grid_shadow_rect(const ScreenRect& thumb) {
    return {{thumb.min.x, thumb.min.y + 1.5f}, {thumb.max.x, thumb.max.y + 1.5f}};
}

GridLabelBox grid_label_box(const ScreenRect& card) {
    const float room = std::max(card.max.x - card.min.x - 12, 0.0f);
    const float centre_x = (card.min.x + card.max.x) / 2;
    return {{centre_x, card.max.y - 48},
            {{centre_x - room / 2, card.max.y - 57}, {centre_x + room / 2, card.max.y - 39}}};
}

std::string elide_grid_label(std::string_view label, float max_width,
                             const std::function<float(std::string_view)>& text_width) {
    // The negated comparison also turns away NaN.
    if (!(max_width > 0) || !std::isfinite(max_width))
        return {};
    // Character boundaries, so that shortening never splits a UTF-8 sequence.
    std::vector<std::size_t> ends;
    std::size_t pos = 0;
    while (pos < label.size() && ends.size() < label_characters) {
        pos += base::next_utf8(label, pos).length;
        ends.push_back(pos);
    }
    const bool cut = pos < label.size();
    const std::string_view kept = label.substr(0, pos);
    if (!cut && text_width(kept) <= max_width)
        return std::string(kept);
    // The first candidate already drops the last kept character, so a label cut at 160 comes out
    // as at most 159 plus the ellipsis. "abcd" tries "abc…", "ab…", "a…" and then "…" alone.
    for (std::size_t n = ends.size(); n-- > 0;) {
        const std::size_t length = n == 0 ? 0 : ends[n - 1];
        std::string candidate = std::string(label.substr(0, length)) + std::string(label_ellipsis);
        if (text_width(candidate) <= max_width)
            return candidate;
    }
    return {};
}

}  // namespace folionix::ui::canvas
