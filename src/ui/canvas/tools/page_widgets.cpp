/*
 * Finds a page's form widgets with their screen rectangles, and supplies the rectangle and scale
 * helpers that go with them. Everything is computed from the arguments, so results hold only for
 * the frame whose DrawnPage was passed.
 */
#include "ui/canvas/tools/page_widgets.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

ScreenRect user_rect_to_screen(const DrawnPage& drawn, double x0, double y0, double x1,
                               double y1) {
    const ScreenPoint a = drawn.page_to_screen({x0, y0});
    const ScreenPoint b = drawn.page_to_screen({x1, y1});
    // Conversion to the screen can swap the corners on either axis, so they are sorted again.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

std::vector<PageWidget> widgets_on_page(std::span<const folionix::forms::Field> fields,
                                        const DrawnPage& drawn, bool include_hidden) {
    std::vector<PageWidget> out;
    for (const folionix::forms::Field& field : fields) {
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            const folionix::forms::Widget& w = field.widgets[i];
            if (!w.page || *w.page != drawn.page || (w.hidden && !include_hidden)) continue;
            // Keeps a pointer into the caller's fields, which must outlive the result and stay
            // where they are.
            out.push_back({&field, i,
                           user_rect_to_screen(drawn, w.rect[0], w.rect[1], w.rect[2], w.rect[3])});
        }
    }
    return out;
}

ScreenRect grown_by(const ScreenRect& rect, float by) {
    return {{rect.min.x - by, rect.min.y - by}, {rect.max.x + by, rect.max.y + by}};
}

ScreenRect clamped_span(ScreenPoint a, ScreenPoint b, const ScreenRect& bounds) {
    // std::clamp needs ordered limits, so the bounds must have min no greater than max.
    const auto cx = [&](float x) { return std::clamp(x, bounds.min.x, bounds.max.x); };
    const auto cy = [&](float y) { return std::clamp(y, bounds.min.y, bounds.max.y); };
    return {{cx(std::min(a.x, b.x)), cy(std::min(a.y, b.y))},
            {cx(std::max(a.x, b.x)), cy(std::max(a.y, b.y))}};
}

bool touches(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

float screen_scale(const PagePlacement& placement) {
    // After a quarter turn the shown height runs across the screen: 600 x 800 shown 900 wide gives
    // 900 / 800 = 1.125.
    const bool quarter = placement.view_rotation == 90 || placement.view_rotation == 270;
    const float shown = quarter ? placement.shown_height : placement.shown_width;
    return placement.screen.width() / std::max(shown, 1.0f);
}

}  // namespace folionix::ui::canvas
