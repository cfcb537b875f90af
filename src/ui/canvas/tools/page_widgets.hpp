#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "forms/field.hpp"
#include "ui/canvas/page_coordinates.hpp"

// The form-field widgets of one drawn page as the form tools see them: which field, which of its
// widgets, and where it lies on the screen this frame.
namespace folionix::ui::canvas {

struct PageWidget {
    const folionix::forms::Field* field = nullptr;
    std::uint64_t widget = 0;  // index in the field's widget list
    ScreenRect screen;
};

// The widgets placed on the drawn page, fields in list order and each field's widgets in order;
// hidden widgets only when asked for (the form editor shows them, filling skips them).
std::vector<PageWidget> widgets_on_page(std::span<const folionix::forms::Field> fields,
                                        const DrawnPage& drawn, bool include_hidden);

// A rectangle of PDF user space (x0, y0, x1, y1) on the screen, normalised.
ScreenRect user_rect_to_screen(const DrawnPage& drawn, double x0, double y0, double x1,
                               double y1);

// Grows (or with a negative amount shrinks) a rectangle on every side.
ScreenRect grown_by(const ScreenRect& rect, float by);

// The rectangle spanned by two points, each coordinate clamped to `bounds`.
ScreenRect clamped_span(ScreenPoint a, ScreenPoint b, const ScreenRect& bounds);

// Whether two rectangles overlap; touching edges count.
bool touches(const ScreenRect& a, const ScreenRect& b);

// Interface points per point of the page as shown: the page's screen width over its shown width
// (at least 1 point), the view's quarter turns taken into account.
float screen_scale(const PagePlacement& placement);

}  // namespace folionix::ui::canvas
