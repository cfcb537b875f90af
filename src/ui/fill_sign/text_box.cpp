/*
 * Measures text typed at a clicked point, chooses a box for it, and packs both into an edit. The
 * width comes from the unwrapped lines and the height from wrapping to that width, so the width
 * has to be settled first. The upright box is then turned about the click for a rotated page.
 */
#include "ui/fill_sign/text_box.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fonts/text_width.hpp"
#include "fonts/text_wrap.hpp"
#include "ui/fill_sign/new_comment_edit.hpp"

namespace folionix::ui::fill_sign {

namespace {

double widest_helvetica_line(std::string_view text, double size) {
    double widest = 0;
    std::size_t start = 0;
    // With `<=` an empty text still takes one pass; `end + 1` then goes beyond the size and ends
    // the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        widest = std::max(widest, fonts::helvetica_text_width(line, size));
        start = end + 1;
    }
    return widest;
}

}  // namespace

engine::Rect text_box_for(geom::Point at, std::string_view text, double font_size,
                          std::uint16_t page_rotation) {
    const double width = std::clamp(widest_helvetica_line(text, font_size) + 8,
                                    text_box_min_width, text_box_max_width);
    // Text that wraps to no lines still gets one line: at size 12 the height is 14.4 + 6 = 20.4.
    const std::size_t lines =
        std::max<std::size_t>(fonts::wrap_text_helvetica(text, font_size, width - 4).size(), 1);
    const double height = static_cast<double>(lines) * font_size * 1.2 + 6;
    const double x = at.x;
    const double y = at.y;
    const engine::Rect upright{x, y - height, x + width, y};
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(x) || !std::isfinite(y)) {
        return upright;
    }
    // The click is the text's top-left corner as the turned page is shown.
    switch (page_rotation) {
    // Height now runs along x: a 40 by 20.4 box clicked at (100, 700) becomes 100, 700, 120.4,
    // 740.
    case 90: return {x, y, x + height, y + width};
    case 180: return {x - width, y, x, y + height};
    case 270: return {x - height, y - width, x, y};
    default: return upright;
    }
}

engine::EditOp new_text_item(std::uint64_t page, engine::Point anchor, std::string text,
                             double font_size, std::uint16_t page_rotation, std::string author) {
    const engine::Rect box =
        text_box_for(geom::Point{anchor.x, anchor.y}, text, font_size, page_rotation);
    // Copied before the next statement moves `text` away.
    std::string contents = text;
    return new_comment_edit(page, engine::comment_tool::Typewriter{box, font_size, std::move(text)},
                            std::move(contents), author);
}

}  // namespace folionix::ui::fill_sign
