#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/canvas/screen_geometry.hpp"

// The arithmetic of the organise view's page grid: card size, columns and rows, which rows are
// built, where a page's thumbnail sits in its card, which thumbnail is drawn and the label.
namespace folionix::ui::canvas {

inline constexpr float grid_top_space = 20;
inline constexpr float grid_side_reserve = 40;

// Card size for a grid zoom factor (190 x 282 at 1).
ScreenPoint grid_cell_size(float zoom);

struct GridLayout {
    ScreenPoint cell;
    std::size_t page_count = 0;
    std::size_t columns = 1;
    std::size_t rows = 0;
    float x_offset = 0;  // centres the columns in the available width

    float height() const { return static_cast<float>(rows) * cell.y; }
    // The card of a page, the grid's top-left corner at `origin`.
    ScreenRect card(ScreenPoint origin, std::size_t page) const;
};

GridLayout grid_layout(float available_width, std::size_t page_count, ScreenPoint cell);

// Rows [first, end) to build for a visible band of the content (one extra row each side).
struct RowSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    bool operator==(const RowSpan&) const = default;
};
RowSpan grid_rows_to_build(const GridLayout& layout, float visible_top, float visible_bottom);

// The scroll offset that centres the page's card in a view `view_height` high (never above
// the grid's top), cards laid out below the top space.
float grid_scroll_to_page(const GridLayout& layout, std::size_t page, float view_height);

// Whether two rectangles share any point, edges touching included.
bool grid_rects_overlap(const ScreenRect& a, const ScreenRect& b);

// How a card stands out: the highlight background marks the selected pages, or the current page
// while nothing is selected; the hover background any other card under the pointer; the frame
// only the selected pages.
struct GridCardLook {
    enum class Background : std::uint8_t { None, Highlight, Hover };
    Background background = Background::None;
    bool frame = false;
    bool operator==(const GridCardLook&) const = default;
};
GridCardLook grid_card_look(bool selected, bool hovered, bool selection_empty, bool current);

// The page's thumbnail inside its card, kept clear of the check badge.
ScreenRect grid_thumbnail_rect(const ScreenRect& card, float page_width, float page_height);

// The thumbnail's shadow: the same rectangle a point and a half lower.
ScreenRect grid_shadow_rect(const ScreenRect& thumb);

// The label's place under the thumbnail, clear of the card's toolbar below it: the text is
// centred on `centre` and clipped to `clip`, whose width is the room the label may take.
struct GridLabelBox {
    ScreenPoint centre;
    ScreenRect clip;
};
GridLabelBox grid_label_box(const ScreenRect& card);

// The label as it fits `max_width`: cut to 160 characters, then shortened a whole character at
// a time with "…"; empty when nothing fits or there is no room.
std::string elide_grid_label(std::string_view label, float max_width,
                             const std::function<float(std::string_view)>& text_width);

}  // namespace folionix::ui::canvas
